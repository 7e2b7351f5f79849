/*
 * Turns receivables into bank slips held by a TZUZuBoleto. The Le functions read account, company,
 * payer and receivables into plain structs, PreparaBoleto sets up the bank and the issuer, and
 * AdicionaTitulo adds one slip per receivable. GeraRemessa does this inside a transaction that
 * also reserves the slip numbers, stores them on the receivables and writes the remittance file,
 * starting over when another station holds the account. PreparaImpressao rebuilds slips from the
 * stored numbers and writes nothing to the database. PreparaBoleto has to come before
 * AdicionaTitulo, since it empties the list of slips.
 */
#include "sales/BoletosCupom.h"

#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "data/finance/TitulosComum.h"

#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace BoletosCupom {

// Raised by PreparaBoleto when the account's bank code has no entry in TipoCobrancaDoBanco.
const QString kBancoSemCobranca =
    QStringLiteral("O Banco selecionado não possui cobrança implementada. O processo será abortado!");
// Used when receivables were found but none has a balance left, as opposed to the empty-list
// message for when none was found.
const QString kTodosPagos =
    QStringLiteral("Atenção...\rOs vencimentos marcados já estão pagos: não há valor a enviar ao banco.");

namespace {

// Every failed statement ends here. A lock or update conflict becomes EConflito, which GeraRemessa
// catches to try again; anything else becomes EDatabaseError and ends the operation. The driver's
// general text stands in when the database gave none.
[[noreturn]] void falha(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString t = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
    if (CaixaDia::EhConflito(t, e.nativeErrorCode())) throw CaixaDia::EConflito(t, e.nativeErrorCode());
    throw EDatabaseError(t, e.nativeErrorCode());
}

// Values are bound by position, so their order must follow the question marks. The high-precision
// policy asks the driver for numerics as text, which is what dinheiro parses, and it has to be set
// before the statement runs.
int executa(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falha(q);
    return q.numRowsAffected();
}

// A statement prepared once and run for each row.
void prepara(QSqlQuery& q, const QString& sql)
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) falha(q);
}
// Binding starts again at the first placeholder after each exec, so every call passes the full set
// of values in the order of the statement.
void roda(QSqlQuery& q, const QVariantList& valores)
{
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falha(q);
}

// A column of the current row by name (empty when the query has no such column).
QVariant col(const QSqlQuery& q, const char* nome)
{
    // The callers select whole tables with C.* or E.*, so a column absent from the table is not an
    // error: it reads as blank text, 0 or a zero amount.
    const int i = q.record().indexOf(QString::fromLatin1(nome));
    if (i < 0) return QVariant();
    QVariant v = q.value(i);
    if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
    return v;
}
QString txt(const QSqlQuery& q, const char* nome) { return col(q, nome).toString().trimmed(); }
// Null and non-numeric text both give 0, which the code below takes as "not set", for instance for
// the days to protest.
int inteiro(const QSqlQuery& q, const char* nome) { return col(q, nome).toInt(); }
// An amount that cannot be parsed, a null one included, counts as zero instead of stopping the
// read.
Money dinheiro(const QSqlQuery& q, const char* nome)
{
    bool ok = false;
    const Money m = Money::parse(col(q, nome).toString(), &ok);
    return ok ? m : Money();
}

// Strips the punctuation of documents and postal codes: "01310-100" becomes "01310100".
QString digitos(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit()) d += c;
    return d;
}

}  // namespace

// A missing account is refused with ERecusa, as no slip can be built without one. The left join
// still returns an account with no bank; its code then reads as 0, and PreparaBoleto refuses it.
Conta LeConta(QSqlDatabase db, int idConta)
{
    QSqlQuery q(db);
    executa(q,
            QStringLiteral("select C.*, B.CODIGO as CODIGO_BANCO, B.NOME as NOME_BANCO from BANCO_CONTA C "
                           "left join BANCO B on B.ID = C.ID_BANCO where C.ID = ?"),
            {idConta});
    if (!q.next()) throw ERecusa(QStringLiteral("Atenção...\rConta bancária %1 não encontrada.").arg(idConta));
    Conta c;
    c.id = idConta;
    c.codigoBanco = inteiro(q, "CODIGO_BANCO");
    c.nomeBanco = txt(q, "NOME_BANCO");
    c.agencia = txt(q, "AGENCIA");
    c.agenciaDigito = txt(q, "AGENCIA_DIGITO");
    c.conta = txt(q, "NUM_CONTA");
    c.contaDigito = txt(q, "NUM_CONTA_DIGITO");
    c.codigoCedente = txt(q, "CODIGO_CEDENTE");
    c.convenio = txt(q, "CONVENIO");
    c.carteira = txt(q, "CARTEIRA");
    c.especieDoc = txt(q, "ESPECIE_DOC");
    c.aceite = txt(q, "ACEITE");
    c.mensLocalPagto = txt(q, "MENS_LOCAL_PAGTO");
    c.instrucao1 = txt(q, "INSTRUCAO_1");
    c.instrucao2 = txt(q, "INSTRUCAO_2");
    c.mensagemInstrucoes = txt(q, "MENSAGEM_INSTRUCOES");
    // Kept untrimmed, unlike the texts around it; LayoutDoPadrao trims it when comparing.
    c.padraoCnab = col(q, "PADRAO_CNAB").toString();
    c.valorAbatimento = dinheiro(q, "VALOR_ABATIMENTO");
    c.valorMoraJuros = dinheiro(q, "VALOR_MORA_JUROS");
    c.valorDesconto = dinheiro(q, "VALOR_DESCONTO");
    // A double and not Money because AdicionaTitulo hands it over as the fine's percentage.
    c.valorMulta = col(q, "VALOR_MULTA").toDouble();
    c.diasMoraJuros = inteiro(q, "DIAS_MORA_JUROS");
    c.diasDesconto = inteiro(q, "DIAS_DESCONTO");
    c.diasAbatimento = inteiro(q, "DIAS_ABATIMENTO");
    c.protestarApos = inteiro(q, "PROTESTAR_APOS");
    c.responsavelEmissao = inteiro(q, "RESPONSAVEL_EMISSAO_BOLETO");
    c.tipoCarteira = inteiro(q, "TIPO_CARTEIRA");
    c.ultimoNossoNumero = inteiro(q, "ULTIMO_NOSSO_NUMERO");
    // Only the value at the time of this read. GeraRemessa reads the column again after reserving
    // numbers and counts on from that.
    c.ultimaRemessa = inteiro(q, "ULTIMA_REMESSA");
    return c;
}

// An unknown company gives an empty struct, not an exception, so the issuer's fields on the slip
// would simply be blank.
Empresa LeEmpresa(QSqlDatabase db, int idEmpresa)
{
    QSqlQuery q(db);
    executa(q, QStringLiteral("select E.*, M.NOME as NOME_CIDADE from EMPRESA E left join MUNICIPIO M on M.ID = E.ID_MUNICIPIO "
                              "where E.ID = ?"),
            {idEmpresa});
    Empresa e;
    if (!q.next()) return e;
    e.razaoSocial = txt(q, "RAZAOSOCIAL");
    e.cnpj = txt(q, "CNPJ");
    e.endereco = txt(q, "ENDERECO");
    e.numero = txt(q, "ENDERECONUM");
    e.complemento = txt(q, "COMPLEMENTO");
    e.bairro = txt(q, "BAIRRO");
    e.cidade = txt(q, "NOME_CIDADE");
    e.uf = txt(q, "UF");
    e.cep = txt(q, "CEP");
    e.fone = txt(q, "FONE1");
    return e;
}

// The client must belong to the given company; otherwise the payer comes back blank, with no
// exception.
Sacado LeSacado(QSqlDatabase db, int idCliente, int idEmpresa)
{
    QSqlQuery q(db);
    executa(q, QStringLiteral("select C.*, M.NOME as NOME_CIDADE from CLIENTE C left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
                              "where C.ID = ? and C.ID_EMPRESA = ?"),
            {idCliente, idEmpresa});
    Sacado s;
    if (!q.next()) return s;
    s.nome = txt(q, "NOME");
    s.razao = txt(q, "RAZAO");
    s.pfpj = txt(q, "PF_PJ");
    s.cpf = txt(q, "CPF");
    s.cnpj = txt(q, "CNPJ");
    s.endereco = txt(q, "ENDERECO");
    s.numero = txt(q, "ENDERECONUM");
    s.bairro = txt(q, "BAIRRO");
    s.cidade = txt(q, "NOME_CIDADE");
    s.uf = txt(q, "UF");
    s.cep = txt(q, "CEP");
    return s;
}

// Results follow the order of the ids. An id that does not exist or belongs to another company is
// skipped, so the list can be shorter than the request, and an id given twice comes back twice.
QList<Receber> LeReceber(QSqlDatabase db, int idEmpresa, const QList<int>& ids)
{
    QList<Receber> l;
    QSqlQuery q(db);
    // The balance is the value plus fine, interest, fees and other charges, less discount and
    // payments, with blank parts as 0. For example 100.00 + 2.00 + 1.00 - 5.00 discount - 40.00
    // paid gives 58.00. The cast to text lets Money parse the exact digits. The columns are read
    // by position below, so a change to this list must be followed there.
    prepara(q, QStringLiteral("select ID, ID_CLIENTE, ID_BANCO_CONTA, DT_EMISSAO, DT_VENCIMENTO, "
                              "cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_HONORARIOS, 0) "
                              "+ coalesce(TOTAL_OUTROS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0) as varchar(30)) "
                              "as SALDO, NUM_DOCUMENTO, NOSSONUMERO from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"));
    for (int id : ids) {
        roda(q, {id, idEmpresa});
        if (!q.next()) continue;
        Receber r;
        r.id = id;
        // By position: the columns are the select's own.
        auto texto = [&q](int i) {
            const QVariant v = q.value(i);
            return (v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString()).trimmed();
        };
        r.idCliente = q.value(1).toInt();
        r.idBancoConta = q.value(2).toInt();
        r.emissao = q.value(3).toDate();
        r.vencimento = q.value(4).toDate();
        bool ok = false;
        r.valor = Money::parse(q.value(5).toString(), &ok);
        if (!ok) r.valor = Money();
        r.numDocumento = texto(6);
        r.nossoNumero = texto(7);
        l << r;
    }
    return l;
}

// Maps the bank's clearing code to the billing type of the slip component. Code 0, from an account
// without a bank, falls to cobNenhum like any unlisted code.
TZUZuTipoCobranca TipoCobrancaDoBanco(int codigo)
{
    switch (codigo) {
    case 1: return cobBancoDoBrasil;
    case 4: return cobBancoDoNordeste;
    case 21: return cobBanestes;
    case 41: return cobBanrisul;
    case 70: return cobBRB;
    case 104: return cobCaixaEconomica;
    case 237: return cobBradesco;
    case 320: return cobBicBanco;
    case 341: return cobItau;
    // Santander's clearing code is 033; 351 and 353 are the older codes of its banks.
    case 33:
    case 351:
    case 353: return cobSantander;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 422: return cobBancoSafra;
    case 748: return cobSicred;
    default: return cobNenhum;
    }
}

// Only C240, in either case and with blanks around it ignored, selects the 240 layout; a blank or
// any other text gives the 400 one.
TZUZuLayoutRemessa LayoutDoPadrao(const QString& padraoCnab)
{
    return padraoCnab.trimmed().compare(QLatin1String("C240"), Qt::CaseInsensitive) == 0 ? c240 : c400;
}

// Brings an instruction code to two characters: "5" becomes "05", a blank one "00", and "123" is
// cut to "12".
QString Instrucao(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return c.size() >= 2 ? c.left(2) : c.rightJustified(2, QLatin1Char('0'));
}

// Sets up everything the slips have in common. The bank is checked before the list is cleared, so
// a refused account leaves the earlier slips in place. An accepted one discards them, which is
// what lets GeraRemessa call this again on each attempt.
void PreparaBoleto(TZUZuBoleto& boleto, const Conta& conta, const Empresa& empresa, const QString& dirRemessa,
                   const QString& dirRetorno, const QDateTime& agora)
{
    const TZUZuTipoCobranca tipo = TipoCobrancaDoBanco(conta.codigoBanco);
    if (tipo == cobNenhum) throw ERecusa(kBancoSemCobranca);
    boleto.ListadeBoletos().Clear();
    boleto.Banco()->setTipoCobranca(tipo);
    TZUZuCedente* c = boleto.Cedente();
    c->setTipoInscricao(pJuridica);
    c->setAgencia(conta.agencia);
    c->AgenciaDigito = conta.agenciaDigito;
    c->setConta(conta.conta);
    c->ContaDigito = conta.contaDigito;
    c->CodigoCedente = conta.codigoCedente;
    c->Convenio = conta.convenio;
    c->Nome = empresa.razaoSocial;
    c->setCNPJCPF(empresa.cnpj);
    c->Logradouro = empresa.endereco;
    c->NumeroRes = empresa.numero;
    c->Complemento = empresa.complemento;
    c->Bairro = empresa.bairro;
    c->Cidade = empresa.cidade;
    c->UF = empresa.uf;
    c->CEP = empresa.cep;
    c->Telefone = empresa.fone;
    static const TZUZuResponEmissao emissao[] = {tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite};
    // The stored number is an index into the table above, clamped to its ends: -1 gives tbCliEmite
    // and 7 gives tbBancoNaoReemite. The order of the table must therefore stay as it is.
    c->ResponEmissao = emissao[qBound(0, conta.responsavelEmissao, 3)];
    c->TipoCarteira = conta.tipoCarteira == 1 ? tctRegistrada : tctSimples;
    boleto.DataArquivo = agora.date();
    boleto.DirArqRemessa = dirRemessa;
    boleto.DirArqRetorno = dirRetorno;
    boleto.LayoutRemessa = LayoutDoPadrao(conta.padraoCnab);
}

// Creates the slip inside the component's own list and fills it from the receivable, the payer and
// the account's terms. The number comes from the caller: freshly reserved for a remittance, the
// stored one for a print.
TZUZuTitulo* AdicionaTitulo(TZUZuBoleto& boleto, const Conta& conta, const Receber& r, const Sacado& s,
                            const QString& nossoNumero, const QDateTime& agora)
{
    TZUZuTitulo* t = boleto.CriarTituloNaLista();
    t->setVencimento(r.vencimento);
    t->DataDocumento = r.emissao;
    t->DataProcessamento = agora.date();
    t->setCarteira(conta.carteira);
    t->SeuNumero = nossoNumero;
    t->setNossoNumero(nossoNumero);
    t->NumeroDocumento = r.numDocumento;
    t->EspecieDoc = conta.especieDoc;
    // The comparison is exact, so "SIM" or a blank counts as not accepted.
    t->Aceite = conta.aceite == QLatin1String("Sim") ? atSim : atNao;
    t->ValorDocumento = r.valor;
    t->Sacado.NomeSacado = s.nome.trimmed().isEmpty() ? s.razao : s.nome;
    // The payer's kind from the client's PF_PJ, and the document of that kind.
    const bool fisica = s.pfpj == QLatin1String("F");
    t->Sacado.Pessoa = fisica ? pFisica : pJuridica;
    t->Sacado.CNPJCPF = digitos(fisica ? s.cpf : s.cnpj);
    t->Sacado.Logradouro = s.endereco;
    t->Sacado.Numero = s.numero;
    t->Sacado.Bairro = s.bairro;
    t->Sacado.Cidade = s.cidade;
    t->Sacado.UF = s.uf;
    t->Sacado.CEP = digitos(s.cep);
    t->ValorAbatimento = conta.valorAbatimento;
    t->DefinirLocalPagamento(conta.mensLocalPagto);
    t->ValorMoraJuros = conta.valorMoraJuros;
    t->ValorDesconto = conta.valorDesconto;
    // All terms are counted from the due date, the discount backwards: due on 10 March, 1 day for
    // interest gives 11 March and 5 days for discount give 5 March. A null due date stays null, as
    // addDays does not change it.
    t->DataMoraJuros = r.vencimento.addDays(conta.diasMoraJuros);
    t->DataDesconto = r.vencimento.addDays(-conta.diasDesconto);
    t->DataAbatimento = r.vencimento.addDays(conta.diasAbatimento);
    // No days to protest (0 or left blank): the slip is not protested.
    if (conta.protestarApos > 0) t->setDataProtesto(r.vencimento.addDays(conta.protestarApos));
    t->PercentualMulta = conta.valorMulta;
    t->Mensagem = QStringList{conta.mensagemInstrucoes};
    t->OcorrenciaOriginal.Tipo = toRemessaRegistrar;
    t->Instrucao1 = Instrucao(conta.instrucao1);
    t->Instrucao2 = Instrucao(conta.instrucao2);
    return t;
}

// Each attempt is one unit: number reservation, updates of the receivables, file number and file
// either all stand or are undone. Data is read afresh every time, so a retry works with the
// balances left by the other station.
Remessa GeraRemessa(QSqlDatabase db, TZUZuBoleto& boleto, int idEmpresa, int idConta, const QList<int>& ids,
                    const QString& dirRemessa, const QString& dirRetorno, const QDateTime& agora)
{
    if (ids.isEmpty()) throw ERecusa(QStringLiteral("Lista de Boletos está vazia"));
    // Must be asked before the TTransacao below exists, because it tells whether the caller
    // already had a transaction open.
    const bool junta = TTransacao::Ativa(db);
    for (int tentativa = 1;; ++tentativa) {
        TTransacao t(db);
        try {
            const Conta conta = LeConta(db, idConta);
            PreparaBoleto(boleto, conta, LeEmpresa(db, idEmpresa), dirRemessa, dirRetorno, agora);
            // Only what is still owed goes to the bank: a paid instalment stays out.
            const QList<Receber> lidos = LeReceber(db, idEmpresa, ids);
            // Nothing found for these ids and nothing left to pay are told apart, so the operator
            // gets the message that fits.
            if (lidos.isEmpty()) throw ERecusa(QStringLiteral("Lista de Boletos está vazia"));
            QList<Receber> receber;
            for (const Receber& x : lidos)
                if (!x.pago()) receber << x;
            if (receber.isEmpty()) throw ERecusa(kTodosPagos);
            Remessa r;
            QString erro;
            // Reserves one consecutive block, as long as the filtered list, so paid receivables
            // use up no numbers. Failure arrives as text, and a conflict is turned into EConflito
            // here so that the retry below sees it.
            if (!nosso_numero::Reserva(db, idConta, int(receber.size()), r.primeiroNossoNumero, erro)) {
                if (CaixaDia::EhConflito(erro, QString())) throw CaixaDia::EConflito(erro);
                throw EDatabaseError(erro);
            }
            int n = r.primeiroNossoNumero;
            // Two queries, because the update stays prepared through the whole loop while q runs
            // the account's statements afterwards.
            QSqlQuery q(db), registra(db);
            prepara(registra, QStringLiteral("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', TITULOENVIADO = 'N', "
                                             "ID_BANCO_CONTA = ?, NOSSONUMERO = ?, DATADEFINIUTITULO = ? where ID = ? and ID_EMPRESA = ?"));
            QHash<int, Sacado> sacados;  // each client read once
            for (const Receber& x : receber) {
                const QString nosso = QString::number(n++);
                // Stores the account and number that PreparaImpressao later relies on to print the
                // same slip again.
                roda(registra, {idConta, nosso, agora.date(), x.id, idEmpresa});
                // Looked up again on every pass, since an insert into a QHash may invalidate
                // iterators from earlier passes.
                auto s = sacados.find(x.idCliente);
                if (s == sacados.end()) s = sacados.insert(x.idCliente, LeSacado(db, x.idCliente, idEmpresa));
                AdicionaTitulo(boleto, conta, x, *s, nosso, agora);
            }
            // n is already one past the last number used: a first number of 101 and three
            // receivables leave it at 104, so the last is 103.
            r.ultimoNossoNumero = n - 1;
            // The file number, read under the account's lock the reservation took.
            executa(q, QStringLiteral("select coalesce(ULTIMA_REMESSA, 0) from BANCO_CONTA where ID = ?"), {idConta});
            // An account that never sent a file has 0 or null here, so its first file is number 1.
            r.numeroRemessa = (q.next() ? q.value(0).toInt() : 0) + 1;
            q.finish();
            executa(q, QStringLiteral("update BANCO_CONTA set ULTIMA_REMESSA = ? where ID = ?"), {r.numeroRemessa, idConta});
            // The file last: only a written file lets the unit commit.
            r.arquivo = boleto.GerarRemessa(r.numeroRemessa);
            try {
                t.Commit();
            } catch (...) {
                QFile::remove(r.arquivo);  // a file for numbers the account never kept
                throw;
            }
            return r;
        } catch (const CaixaDia::EConflito& e) {
            // Rolled back before the pause, so this station does not hold its locks while it waits
            // for the other one. The slips are dropped as well, because their numbers were given
            // back.
            t.Rollback();
            boleto.ListadeBoletos().Clear();
            // Inside a caller's transaction a retry would repeat only part of that unit, so the
            // first conflict is reported. Otherwise the eighth failed attempt gives up.
            if (junta || tentativa >= 8)
                throw EDatabaseError(QStringLiteral("Atenção... A conta bancária está sendo usada em outra estação. "
                                                    "Tente a operação novamente.\n")
                                         + e.message());
            // The pause grows by 20 ms per attempt, from 20 to 140 ms, or 560 ms in all over the
            // seven retries.
            QThread::msleep(unsigned(20 * tentativa));
        } catch (...) {
            // Refusals, database errors and failures to write the file are not retried: they reach
            // the caller unchanged, with no slips left in the list.
            t.Rollback();
            boleto.ListadeBoletos().Clear();
            throw;
        }
    }
}

// Rebuilds slips already numbered by a remittance and returns the ids it took, in the order asked.
// One call serves a single account, because the component holds one bank and issuer at a time. The
// caller can compare the result with its own list to see what was left out.
QList<int> PreparaImpressao(QSqlDatabase db, TZUZuBoleto& boleto, int idEmpresa, const QList<int>& ids,
                            const QString& dirRemessa, const QString& dirRetorno, const QDateTime& agora)
{
    QList<int> tomados;
    const QList<Receber> receber = LeReceber(db, idEmpresa, ids);
    int idConta = 0;
    // The first unpaid receivable with an account decides the account. With accounts 0, 3, 5 and 3
    // in the list, account 3 is chosen and the second and fourth are printed.
    for (const Receber& r : receber)
        if (r.idBancoConta > 0 && !r.pago()) {
            idConta = r.idBancoConta;
            break;
        }
    if (idConta == 0)
        throw ERecusa(QStringLiteral("Atenção...\rOs vencimentos marcados ainda não foram enviados em uma remessa: "
                                     "gere a remessa antes de imprimir os boletos."));
    const Conta conta = LeConta(db, idConta);
    PreparaBoleto(boleto, conta, LeEmpresa(db, idEmpresa), dirRemessa, dirRetorno, agora);
    QHash<int, Sacado> sacados;
    for (const Receber& r : receber) {
        if (r.idBancoConta != idConta || r.pago()) continue;
        auto s = sacados.find(r.idCliente);
        if (s == sacados.end()) s = sacados.insert(r.idCliente, LeSacado(db, r.idCliente, idEmpresa));
        // Uses the stored number, not a new one, so that the printed slip matches the one in the
        // remittance.
        AdicionaTitulo(boleto, conta, r, *s, r.nossoNumero, agora);
        tomados << r.id;
    }
    return tomados;
}

}  // namespace BoletosCupom
