/*
 * Keeps an in-memory list of instalments, receivable or payable, and settles the marked ones
 * together. CriaLista builds the columns, Acrescenta adds rows whose charges come from
 * CalculaLinha, RecalculaTodos redoes them for another date, and AtualizaValorPagar follows
 * figures typed into a row. Baixa then checks the marked rows against the database and writes
 * payments, bank entries and the account's balance in one transaction, giving the number settled
 * or -1 when it is refused or fails. The same Carteira has to be used from CriaLista to Baixa,
 * because the columns depend on it.
 */
#include "finance/BaixaEmLote.h"

#include <QGuiApplication>

#include "data/ConfiguracoesGerais.h"
#include "data/ErroBanco.h"
#include "data/ErrosDaUnidade.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "formparts/MarcacaoLista.h"
#include "data/finance/SaldoBancario.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace baixaemlote_impl {

using BaixaReceber::Carteira;

bool Pagar(Carteira c) { return c == Carteira::Pagar; }

void AvisoLote(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\n") + texto);
}

void PainelLote(const QString& texto)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - Baixar em Lote"),
                           0xFFFFFF);
}

TField& F(TClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Money M(TClientDataSet& ds, const char* nome) { return F(ds, nome).AsMoney(); }

// The figures of the current row as the charge rule holds them.
EncargosReceber::Encargos EncargosDaLinha(TClientDataSet& ds)
{
    // The amounts are taken from the row as it stands, typed changes included, and not worked out
    // from the dates again. ConfereLinha and Baixa both read through here, so what is checked and
    // what is paid rest on the same figures.
    EncargosReceber::Encargos e;
    e.saldo = M(ds, "Saldo");
    e.juros = M(ds, "Juros");
    e.multa = M(ds, "Multa");
    e.desconto = M(ds, "Desconto");
    // What the receivable's earlier payments had charged when it was listed: the payment's write
    // refuses charges another payment has charged since.
    if (TField* multa = ds.FindField(QStringLiteral("MultaCobrada"))) e.cobrados.multa = multa->AsString() == QLatin1String("S");
    // A payable list has neither this column nor MultaCobrada, which is why both are looked up and
    // may be absent. A null date means no interest was charged before and leaves jurosAte unset.
    if (TField* ate = ds.FindField(QStringLiteral("JurosCobradosAte")); ate && !ate->IsNull()) e.cobrados.jurosAte = ate->AsDate();
    // The rates are worked out from the amounts; the row's own TX columns are not read, as they
    // may be older than a typed amount.
    EncargosReceber::TaxasDosValores(e);
    return e;
}

// Writes one statement entry and gives back its number, which the payment keeps as its link. The
// caller puts the amount on one side, credit or debit, and zero on the other; description and
// document are cut to 80 and 30 characters.
int InsereExtrato(int conta, int plano, const QString& tipo, const QString& descricao, const QString& documento,
                  const QDate& data, Money credito, Money debito)
{
    // The entry's number drawn by the insert itself: a batch writes two entries per title.
    const QVariant id = DMClient2->ConsultaValor(
        QStringLiteral("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, "
                       "DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) "
                       "values (gen_id(GEN_BANCO_CONTA_EXTRATO_ID, 1), ?, ?, ?, ?, ?, ?, 0, ?, ?, 'S', ?) returning ID"),
        {conta, plano, tipo, descricao.left(80), documento.left(30), data, credito.roundedHalfUp(2).toSqlText(2),
         debito.roundedHalfUp(2).toSqlText(2), Clock::Now()},
        QStringLiteral("Extrato Bancário - Baixa em Lote"));
    // The insert answers like a query through its returning clause, so a missing or non-positive
    // number means there is no entry to link to, and the batch stops.
    if (id.isNull() || id.toInt() <= 0) throw EDatabaseError(QStringLiteral("Extrato Bancário - Baixa em Lote"));
    return id.toInt();
}

// Who a row belongs to, for the messages that stop a batch.
QString DonoDaLinha(TClientDataSet& ds, Carteira c)
{
    return (Pagar(c) ? QStringLiteral("\nFornecedor : ") : QStringLiteral("\nCliente : ")) + F(ds, "Nome").AsString()
           + QStringLiteral("\nDocumento : ") + F(ds, "Num_Documento").AsString();
}

// A marked row against its instalment in the database: true when it may be settled.
bool ConfereLinha(TClientDataSet& ds, Carteira c)
{
    // The balance is read now, inside the batch's transaction, because the Saldo in the row dates
    // from when the list was filled or was typed by the user.
    const Money real = BaixaReceber::SaldoDoLancamento(F(ds, "ID").AsInteger(), c);
    const EncargosReceber::Encargos e = EncargosDaLinha(ds);
    const Money valor = EncargosReceber::Total(e);
    QString erro;
    // With the authorisation of payments in use, a payable is paid only once authorised (read
    // in the batch's transaction, as the payment buttons read it).
    const bool naoAutorizado =
        Pagar(c) && ConfigGerais::Flag(QStringLiteral("IND_AUTORIZACAO"))
        && DMClient2->ConsultaValor(QStringLiteral("select coalesce(IND_AUTORIZACAO, 'N') from LANCAMENTO_A_PAGAR where ID = ? "
                                                   "and ID_EMPRESA = ?"),
                                    {F(ds, "ID").AsInteger(), DMClient->idEmpresa_DM}, QStringLiteral("Autorização do Lançamento a Pagar"))
                   .toString()
                   .trimmed()
               != QLatin1String("S");
    // The first test that fails gives the message, so the order matters: permission, then an
    // instalment already settled, then the figures. A Saldo below the real balance passes as a
    // part payment. With a balance of 100.00, interest of 5.00 and a fine of 2.00, a payment of
    // 107.00 passes and 107.01 is refused.
    if (naoAutorizado)
        erro = QStringLiteral("Este registro não esta autorizado para ser pago.");
    else if (BaixaReceber::Saldado(real))
        erro = QStringLiteral("Lançamento já Saldado, não pode ser mais pago.");
    else if (e.saldo > real)
        erro = QStringLiteral("O Saldo informado é maior que o saldo do lançamento (") + FormatCurr(QStringLiteral("#,##0.00"), real)
               + QStringLiteral(").");
    else if (valor <= Money())
        erro = QStringLiteral("Não é permitido pagamento menor ou igual a zero (0).");
    else if (valor > real + e.juros + e.multa)
        erro = QStringLiteral("Para pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa.");
    // The refusal is shown here, with the row's owner and document, so the caller needs no message
    // of its own and just stops.
    if (erro.isEmpty()) return true;
    AvisoLote(erro + DonoDaLinha(ds, c));
    return false;
}

// Runs `f` on every row in list order with the display updates suspended.
template <class Fn>
void CadaLinhaLote(TClientDataSet& ds, Fn&& f)
{
    // On a closed or empty set f is not called at all, so the callers' counts and totals stay at
    // zero.
    if (!ds.Active() || ds.IsEmpty()) return;
    ds.DisableControls();
    try {
        int i = 0;
        // The index starts at 0 and f finds its row as the set's current one. The set is left past
        // the last row; RecalculaTodos and Totais go back to the first one themselves.
        for (ds.First(); !ds.Eof(); ds.Next()) f(i++);
    } catch (...) {
        // The display updates have to be switched on again before the exception goes on, because
        // the writes in Baixa report their failures by throwing through this loop.
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
}

}  // namespace baixaemlote_impl

namespace BaixaEmLote {

using namespace baixaemlote_impl;

void CriaLista(TClientDataSet& ds, Carteira carteira)
{
    // An earlier list is dropped with its rows and its columns, so the same set can be built again
    // for the other Carteira.
    if (ds.Active()) ds.Close();
    ds.ClearFields();
    auto dinheiro = [&](const char* nome, const char* rotulo) {
        TFieldDef d{QString::fromLatin1(nome), TFieldType::ftBCD};
        d.precision = 2;
        // Labels contain accented letters and are read as UTF-8, while the field names are plain
        // ASCII.
        d.displayLabel = QString::fromUtf8(rotulo);
        d.displayFormat = QStringLiteral("#,##0.00");
        ds.AddField(d);
    };
    auto taxa = [&](const char* nome) {
        TFieldDef d{QString::fromLatin1(nome), TFieldType::ftBCD};
        d.precision = 4;
        d.displayFormat = QStringLiteral("0.00%");
        d.visible = false;
        ds.AddField(d);
    };
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, bool visivel = true) {
        TFieldDef d{QString::fromLatin1(nome), tipo};
        d.size = tamanho;
        d.displayLabel = QString::fromUtf8(rotulo);
        d.visible = visivel;
        if (tipo == TFieldType::ftDate) d.displayFormat = QStringLiteral("dd/MM/yyyy");
        ds.AddField(d);
    };
    const bool pagar = Pagar(carteira);
    campo("ID", TFieldType::ftInteger, 0, "ID", false);
    ds.FieldByName(QStringLiteral("ID")).SetRequired(true);
    campo("ID_Empresa", TFieldType::ftInteger, 0, "Empresa", false);
    ds.FieldByName(QStringLiteral("ID_Empresa")).SetRequired(true);
    campo("Nome", TFieldType::ftString, 60, pagar ? "Fornecedor" : "Nome do Cliente");
    campo("Num_Documento", TFieldType::ftString, 30, "Documento");
    campo("Vencimento", TFieldType::ftDate, 0, "Vencimento");
    campo("Atraso", TFieldType::ftInteger, 0, "Atraso");
    campo("Parcelas", TFieldType::ftString, 20, "Parcelas");
    campo("Emissao", TFieldType::ftDate, 0, "Emissão", false);
    dinheiro("Valor_Parcela", "Valor Parcela");
    dinheiro("Saldo", "Saldo Restante");
    dinheiro("Juros", "Juros");
    dinheiro("Multa", "Multa");
    dinheiro("Outros", "Outros");
    ds.FieldByName(QStringLiteral("Outros")).SetVisible(false);
    dinheiro("Desconto", "Desconto");
    dinheiro("Valor_Pagar", pagar ? "Valor à Pagar" : "Valor à Receber");
    campo(kMarcar, TFieldType::ftString, 10, "Marcar");
    taxa("TXJuros");
    taxa("TXMulta");
    taxa("TXOutros");
    taxa("TXDesconto");
    // From here on the two lists differ. Code that serves both must test the Carteira before using
    // these columns or look them up with FindField.
    if (pagar)
        campo("ID_PLANO_CONTA", TFieldType::ftInteger, 0, "Plano de Contas", false);
    else {
        campo("Num_Nota", TFieldType::ftInteger, 0, "Nota", false);
        // What the receivable's earlier payments charged: its fine and the days of interest.
        campo("MultaCobrada", TFieldType::ftString, 1, "Multa cobrada", false);
        // The instalment's whole balance when listed: the charges are those of all of it, the
        // row's Saldo the part of it this batch settles.
        dinheiro("SaldoLancamento", "Saldo do Lançamento");
        ds.FieldByName(QStringLiteral("SaldoLancamento")).SetVisible(false);
        campo("JurosCobradosAte", TFieldType::ftDate, 0, "Juros cobrados até", false);
    }
    // The set is created from the columns defined above, so a new column has to be added before
    // this call.
    ds.CreateDataSet();
}

void AtualizaValorPagar(TClientDataSet& ds)
{
    // The row must already be in edit or insert state, and posting it is left to the caller, as
    // Baixa does.
    const EncargosReceber::Encargos e = EncargosDaLinha(ds);
    F(ds, "TXJuros").SetAsMoney(e.txJuros);
    F(ds, "TXMulta").SetAsMoney(e.txMulta);
    F(ds, "TXDesconto").SetAsMoney(e.txDesconto);
    // Outros stays out of the sum; CalculaLinha keeps that column at zero.
    F(ds, "Valor_Pagar").SetAsMoney(e.saldo + e.juros + e.multa - e.desconto);
}

Money DescontoDaParte(Money desconto, Money saldoTodo, Money parte)
{
    // The discount is returned whole when there is nothing to share out: no positive total, a part
    // that covers the total, or a negative part. The first test also keeps the division below from
    // a zero divisor.
    if (!(saldoTodo > Money()) || parte >= saldoTodo || parte < Money()) return desconto;
    // A discount of 10.00 on a balance of 200.00, of which 50.00 is settled, becomes 10.00 × 50.00
    // ÷ 200.00 = 2.50. The product comes first so that the division is the last step before
    // rounding to cents.
    return desconto.mul(parte).div(saldoTodo, Rounding::HalfAwayFromZero).roundedHalfUp(2);
}

void CalculaLinha(TClientDataSet& ds, Carteira carteira, const QDate& data, const EncargosReceber::Regras& regras)
{
    const QDate venc = F(ds, "Vencimento").AsDate();
    EncargosReceber::Encargos e;
    e.saldo = M(ds, "Saldo");
    // Payables skip this block, so their interest, fine and discount are written back below as
    // zero, replacing anything typed there.
    if (!Pagar(carteira)) {
        e.cobrados.multa = F(ds, "MultaCobrada").AsString() == QLatin1String("S");
        if (!F(ds, "JurosCobradosAte").IsNull()) e.cobrados.jurosAte = F(ds, "JurosCobradosAte").AsDate();
        // The rule on the instalment's whole balance; the discount then goes with the part settled.
        const Money parte = e.saldo;
        const Money todo = F(ds, "SaldoLancamento").IsNull() ? parte : M(ds, "SaldoLancamento");
        // The larger of the two is the base, so a Saldo typed above the listed balance is charged
        // on in full. With 200.00 listed and 50.00 to settle, the charges are those of 200.00.
        e.saldo = todo > parte ? todo : parte;
        EncargosReceber::DasDatas(e, EncargosReceber::Variante::Lote, regras, venc, data);
        e.desconto = DescontoDaParte(e.desconto, e.saldo, parte);
        // From here the row is about the part again. With a part of 50.00, interest of 4.00, a
        // fine of 2.00 and a shared discount of 2.50, Valor_Pagar becomes 53.50.
        e.saldo = parte;
    }
    // The days are counted from the payment date to the due date, so an overdue instalment gets a
    // negative number: due on the 10th and paid on the 15th gives -5.
    F(ds, "Atraso").SetAsInteger(static_cast<int>(data.daysTo(venc)));
    F(ds, "Juros").SetAsMoney(e.juros);
    F(ds, "Multa").SetAsMoney(e.multa);
    F(ds, "Outros").SetAsMoney(Money());
    F(ds, "Desconto").SetAsMoney(e.desconto);
    F(ds, "TXJuros").SetAsMoney(Money());
    // Of the rates, just the fine's is filled at this point; AtualizaValorPagar later works out
    // those of interest and discount from the amounts.
    F(ds, "TXMulta").SetAsMoney(Pagar(carteira) ? Money() : e.txMulta);
    F(ds, "TXOutros").SetAsMoney(Money());
    F(ds, "TXDesconto").SetAsMoney(Money());
    F(ds, "Valor_Pagar").SetAsMoney(e.saldo + e.juros + e.multa - e.desconto);
}

bool Acrescenta(TClientDataSet& ds, Carteira carteira, const Origem& o, const QDate& data,
                const EncargosReceber::Regras& regras)
{
    // An instalment with nothing left to settle is not listed, and false tells the caller that no
    // row was added.
    if (BaixaReceber::Saldado(o.saldo)) return false;
    ds.Append();
    F(ds, "ID").SetAsInteger(o.id);
    F(ds, "ID_Empresa").SetAsInteger(o.idEmpresa);
    // The texts are cut to the sizes CriaLista gave their columns: 60 for the name, 30 for the
    // document and 20 for the instalments.
    F(ds, "Nome").SetAsString(o.nome.left(60));
    F(ds, "Vencimento").SetAsDate(o.vencimento);
    F(ds, "Emissao").SetAsDate(o.emissao);
    F(ds, "Num_Documento").SetAsString(o.numDocumento.left(30));
    F(ds, "Parcelas").SetAsString(o.parcelas.left(20));
    F(ds, "Valor_Parcela").SetAsMoney(o.valorParcela);
    F(ds, "Saldo").SetAsMoney(o.saldo);
    F(ds, kMarcar).SetAsString(QStringLiteral("N"));
    if (Pagar(carteira))
        F(ds, "ID_PLANO_CONTA").SetAsInteger(o.idPlanoConta);
    else {
        F(ds, "Num_Nota").SetAsInteger(o.numNota);
        // Both balances start equal. Saldo may be lowered afterwards to settle a part, while this
        // one stays as the base of the charges.
        F(ds, "SaldoLancamento").SetAsMoney(o.saldo);
        F(ds, "MultaCobrada").SetAsString(o.cobrados.multa ? QStringLiteral("S") : QStringLiteral("N"));
        if (o.cobrados.jurosAte.isValid()) F(ds, "JurosCobradosAte").SetAsDate(o.cobrados.jurosAte);
    }
    // The calculation reads the balance, the due date and the earlier charges from the row, so it
    // runs after those are filled and before the row is posted.
    CalculaLinha(ds, carteira, data, regras);
    ds.Post();
    return true;
}

void RecalculaTodos(TClientDataSet& ds, Carteira carteira, const QDate& data, const EncargosReceber::Regras& regras,
                    const std::function<void(int)>& passo)
{
    // Saldo and the mark are not touched by CalculaLinha and survive, but charges typed by hand
    // are replaced. The callback gets the number of rows done, starting at 1.
    CadaLinhaLote(ds, [&](int i) {
        ds.Edit();
        CalculaLinha(ds, carteira, data, regras);
        ds.Post();
        if (passo) passo(i + 1);
    });
    if (ds.Active() && !ds.IsEmpty()) ds.First();
}

QString Totais(TClientDataSet& ds, Carteira carteira)
{
    Money total;
    int n = 0;
    // Rows are counted and added whether marked or not.
    CadaLinhaLote(ds, [&](int) {
        ++n;
        total += M(ds, "Valor_Pagar");
    });
    if (ds.Active() && !ds.IsEmpty()) ds.First();
    // The count is padded with zeros to three digits, so 7 rows read as 007.
    return QStringLiteral("Quantidade Registros (") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))
           + (Pagar(carteira) ? QStringLiteral(")  Total Saldo à Pagar :") : QStringLiteral(")  Total Saldo à Receber :"))
           + FormatCurr(QStringLiteral("R$ #,##0.00"), total);
}

int Baixa(QWidget* owner, TClientDataSet& ds, const Opcoes& o, const std::function<void(int)>& passo)
{
    const bool pagar = Pagar(o.carteira);
    const bool banco = o.destino == Destino::Banco;
    if (o.idTipoPagamento <= 0) {
        AvisoLote(pagar ? QStringLiteral("O campo Tipo de Pagamento deve ser informado.")
                        : QStringLiteral("O campo Tipo de Pagamento deve ser informado."));
        return -1;
    }
    if (banco && o.idPlanoBanco <= 0) {
        AvisoLote(QStringLiteral("O campo Plano de Contas deve ser preenchido."));
        return -1;
    }
    if (banco && o.idConta <= 0) {
        AvisoLote(QStringLiteral("O campo Nº da Conta Bancária deve ser preenchido."));
        return -1;
    }
    // A row still being typed in is brought up to date and posted first, so that the checks and
    // the payment see the typed figures.
    if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) {
        AtualizaValorPagar(ds);
        ds.Post();
    }
    // Asked before the transaction is opened, so a refusal here leaves nothing to undo.
    if (!BaixaReceber::ConfereDiasSeguranca(owner, o.data, o.carteira)) return -1;

    const QString marca = QString::fromLatin1(kMarcar);
    const int empresa = DMClient->idEmpresa_DM;
    int baixados = 0;
    // Declared outside the try so that the catch below can still add the errors it gathered to the
    // message.
    TErrosDaUnidade erros;
    try {
        // One transaction from the checks to the last write: every marked row is checked
        // against its instalment before anything is written, and all settle or none.
        TTransacao t(DMServer);
        bool bom = true;
        int marcados = 0;
        CadaLinhaLote(ds, [&](int) {
            // After the first refusal the remaining rows are passed over, so the user gets one
            // message and not one per row.
            if (!bom || !MarcacaoLista::Marcado(ds, marca)) return;
            ++marcados;
            if (!ConfereLinha(ds, o.carteira)) bom = false;
        });
        // Nothing has been written yet; leaving here ends the transaction without a commit.
        if (!bom) return -1;
        // With nothing marked the progress is moved to its end and 0 is returned, which callers
        // can tell from the -1 of a refusal.
        if (marcados == 0) {
            if (passo) passo(ds.RecordCount());
            return 0;
        }
        CadaLinhaLote(ds, [&](int i) {
            if (MarcacaoLista::Marcado(ds, marca)) {
                const int id = F(ds, "ID").AsInteger();
                const QString nome = F(ds, "Nome").AsString();
                // Document 123 with instalment 1/3 reads "123 -PARC.1/3".
                const QString parc = F(ds, "Num_Documento").AsString().left(30) + QStringLiteral(" -PARC.")
                                     + F(ds, "Parcelas").AsString();
                BaixaReceber::Pagamento p;
                p.carteira = o.carteira;
                p.idLancamento = id;
                p.vencimento = F(ds, "Vencimento").AsDate();
                p.dataPagamento = o.data;
                p.idTipoPagamento = o.idTipoPagamento;
                // These are the figures ConfereLinha accepted in the first pass; the value paid is
                // their total and not the Valor_Pagar column.
                p.encargos = EncargosDaLinha(ds);
                p.valor = EncargosReceber::Total(p.encargos);
                p.recarregaPagamentos = false;
                if (pagar) {
                    p.idPlanoConta = F(ds, "ID_PLANO_CONTA").AsInteger();
                    p.descricaoCaixa = p.descricaoCaixaBanco = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
                    p.documentoCaixa = p.documentoCaixaBanco =
                        (QStringLiteral("VENC. Nº ") + QString::number(id) + QStringLiteral(" Forn: ") + nome).left(40);
                } else {
                    p.descricaoCaixa = p.descricaoCaixaBanco = nome.left(50);
                    p.documentoCaixa = p.documentoCaixaBanco = parc.left(40);
                }
                if (banco) {
                    // The principal's entry and the charges' entry beside it are the payment's
                    // links: its reversal removes both (BaixaReceber::Estorna).
                    const Money encargos = p.encargos.juros + p.encargos.multa + p.encargos.outros;
                    // The two entries together add up to the value paid: 107.00 with 5.00 of
                    // interest and 2.00 of fine gives a principal of 100.00 and charges of 7.00.
                    // Without charges a single entry carries the full value.
                    const Money principal = encargos > Money() ? p.valor - encargos : p.valor;
                    const QString tipo = pagar ? QStringLiteral("D") : QStringLiteral("C");
                    const QString docPrincipal =
                        pagar ? (QStringLiteral("VENC. Nº ") + QString::number(id) + QStringLiteral(" Forn: ") + nome) : parc;
                    // A payable is entered as a debit and a receivable as a credit, matching the D
                    // or C in tipo.
                    p.idExtrato = InsereExtrato(o.idConta, o.idPlanoBanco, tipo, nome, docPrincipal, o.data,
                                                pagar ? Money() : principal, pagar ? principal : Money());
                    // The charges go to their own account plan when one was chosen, and otherwise
                    // to the principal's.
                    if (encargos > Money())
                        p.idExtratoEncargos = InsereExtrato(o.idConta, o.idPlanoJuros > 0 ? o.idPlanoJuros : o.idPlanoBanco, tipo,
                                      QStringLiteral("JUROS/") + nome, parc, o.data, pagar ? Money() : encargos,
                                      pagar ? encargos : Money());
                }
                // The payment comes after the bank entries because it carries their numbers.
                BaixaReceber::Grava(p, banco ? BaixaReceber::Destino::Banco : BaixaReceber::Destino::Caixa);
                ++baixados;
            }
            // Called for unmarked rows too, so the progress follows the position in the list and
            // reaches its end.
            if (passo) passo(i + 1);
        });
        // Done once after the last entry, as the whole batch shares one account and one date. A
        // failed recalculation throws before the commit, so the payments do not stay without their
        // balance.
        if (banco && baixados > 0 && !SaldoBancario::Recalcula(o.idConta, empresa, o.data, o.data))
            throw EDatabaseError(QStringLiteral("Grava Saldo da Conta Diário "));
        t.Commit();
    } catch (const EAbort&) {
        // The cash-day rule refused (its message was shown): nothing written.
        return -1;
    } catch (const EKorva& e) {
        AvisoLote(QStringLiteral("A baixa em lote não foi efetuada; nenhum lançamento foi baixado.\nErro: ") + ErroBanco::ParaUsuario(e)
                  + erros.Toma());
        return -1;
    }
    // The success panel comes after the commit, so it announces payments that are already stored
    // and holds no transaction open while it is shown.
    PainelLote(QStringLiteral("PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(") + QString::number(baixados)
               + QStringLiteral(" Registros baixados.)"));
    return baixados;
}

}  // namespace BaixaEmLote
