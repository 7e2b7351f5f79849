/*
 * Rebuilds one instalment's bank slip from stored data and hands it to the printer. Reimprime
 * first checks the instalment, its balance and its slip mark, then reads the bank account, the
 * company and the client in turn. These rows pass through one scratch dataset, so the order of
 * reads matters: what is needed later is copied into locals or into the slip before the next query
 * replaces the row. The print step can be swapped through SetImpressao; otherwise the report
 * printer is used.
 */
#include "registrations/ReimpressaoBoleto.h"

#include <QDir>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuUtil.h"
#include "bankslips/printing/ZUZuBoletoFCFortes.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/finance/BaixaLancamento.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"

namespace reimpressao_boleto {

namespace {

// Holds the replacement print function for the whole process. It starts empty, and Reimprime reads
// an empty function as the default printer.
Impressao& impressao()
{
    static Impressao i;
    return i;
}

// The printer lives on this function's stack while the slip outlives it, so the slip is detached
// before returning; otherwise it would keep a pointer to a destroyed object.
void imprimePadrao(TZUZuBoleto& boleto)
{
    TZUZuBoletoFCFortes impressora;
    boleto.setZUZuBoletoFC(&impressora);
    boleto.Imprimir();
    boleto.setZUZuBoletoFC(nullptr);
}

void avisa(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

// The four readers below tolerate a missing column as well as a null, giving an empty or zero
// value, so a table without an optional field does not stop the reprint. Text is also trimmed, so
// padded flags still compare equal.
QString texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

int inteiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

Money dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// A null date comes back as an invalid QDate, which the caller must test before doing arithmetic
// on it.
QDate data(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

// One row into the main module's scratch dataset; false (after the module's message on an
// error) when none.
bool linha(const QString& sql, const QVariantList& valores, const QString& rotulo)
{
    // An error and an empty result both give false, so callers cannot tell them apart. Each call
    // replaces the row left by the previous one.
    return DMClient->AbreRascunho(*DMClient->sds_Con_2Camadas, SqlFragment(sql, valores), rotulo)
           && !DMClient->sds_Con_2Camadas->IsEmpty();
}

}  // namespace

// Number 341 gives cobItau, while 0, which is what an account without a linked bank yields, falls
// to cobNenhum and is refused by Reimprime.
TZUZuTipoCobranca CobrancaDoBanco(int numeroBanco)
{
    switch (numeroBanco) {
    case 1: return cobBancoDoBrasil;
    case 4: return cobBancoDoNordeste;
    case 21: return cobBanestes;
    case 41: return cobBanrisul;
    case 70: return cobBRB;
    case 104: return cobCaixaEconomica;
    case 237: return cobBradesco;
    case 320: return cobBicBanco;
    case 341: return cobItau;
    case 351: return cobSantander;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 422: return cobBancoSafra;
    case 748: return cobSicred;
    default: return cobNenhum;
    }
}

void SetImpressao(Impressao i) { impressao() = std::move(i); }

bool Reimprime(QWidget*, int idLancamento)
{
    const int empresa = DMClient->idEmpresa_DM;
    TClientDataSet& ds = *DMClient->sds_Con_2Camadas;
    // The balance as stored now, read before the instalment's row fills the scratch dataset.
    const Money saldo = idLancamento == 0 ? Money() : BaixaReceber::SaldoDoLancamento(idLancamento);
    // The zero test comes first, so no query runs when nothing is listed. The company condition
    // keeps an instalment of another company from being found.
    if (idLancamento == 0
        || !linha(QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"), {idLancamento, empresa},
                  QStringLiteral("Reimpressão Boleto"))) {
        avisa(QStringLiteral("Não existe nenhum vencimento para a reimpressão!"));
        return false;
    }
    // Only a settled balance (exactly zero) is refused: a negative one is reprinted.
    if (saldo == Money()) {
        avisa(QStringLiteral("Vencimento ja saldado. Não é permitido a reimpressão!"));
        return false;
    }
    // The mark is compared trimmed and in capitals, so "s" is accepted too; null counts as not
    // marked.
    if (texto(ds, "GEROUBOLETO").toUpper() != QLatin1String("S")) {
        avisa(QStringLiteral("Vencimento não foi marcado com nenhum banco. Não é permitido a reimpressão!"));
        return false;
    }
    // The instalment's values, read before the scratch dataset takes the next row.
    const QDate vencimento = data(ds, "DT_VENCIMENTO");
    const QDate emissao = data(ds, "DT_EMISSAO");
    const QString documento = texto(ds, "NUM_DOCUMENTO");
    const QString nossoNumero = texto(ds, "NOSSONUMERO");
    const Money valor = dinheiro(ds, "VALOR");
    const int idCliente = inteiro(ds, "ID_CLIENTE");
    const int idConta = inteiro(ds, "ID_BANCO_CONTA");

    TZUZuBoleto boleto;
    // From here the scratch dataset holds the account and its bank. The left join keeps an account
    // whose bank is missing, which then fails the bank test below instead of this one.
    if (!linha(QStringLiteral("select BC.*, B.CODIGO as NUMERO_BANCO, B.NOME as NOME_BANCO from BANCO_CONTA BC "
                              "left join BANCO B on B.ID = BC.ID_BANCO where BC.ID = ?"),
               {idConta}, QStringLiteral("Reimpressão Boleto - Conta"))) {
        avisa(QStringLiteral("A conta bancária do vencimento não foi localizada. Não é permitido a reimpressão!"));
        return false;
    }
    const TZUZuTipoCobranca cobranca = CobrancaDoBanco(inteiro(ds, "NUMERO_BANCO"));
    if (cobranca == cobNenhum) {
        avisa(QStringLiteral("O Banco selecionado não possui cobrança implementada. O processo será abortado!"));
        return false;
    }
    // The bank first: the payee's and the title's widths are the bank's.
    boleto.Banco()->setTipoCobranca(cobranca);
    // A reference into the slip's own payee, so every assignment goes straight into the model that
    // will be printed.
    TZUZuCedente& cedente = *boleto.Cedente();
    cedente.setAgencia(texto(ds, "AGENCIA"));
    cedente.AgenciaDigito = texto(ds, "AGENCIA_DIGITO");
    cedente.setConta(texto(ds, "NUM_CONTA"));
    cedente.ContaDigito = texto(ds, "NUM_CONTA_DIGITO");
    cedente.CodigoCedente = texto(ds, "CODIGO_CEDENTE");
    cedente.Convenio = texto(ds, "CONVENIO");
    const int emissor = inteiro(ds, "RESPONSAVEL_EMISSAO_BOLETO");
    // The stored number is checked against the enumeration's ends before the cast; a value outside
    // them becomes tbCliEmite.
    cedente.ResponEmissao = emissor >= tbCliEmite && emissor <= tbBancoNaoReemite ? TZUZuResponEmissao(emissor) : tbCliEmite;
    cedente.TipoCarteira = inteiro(ds, "TIPO_CARTEIRA") == 1 ? tctRegistrada : tctSimples;
    // Only C240 selects the 240 layout; an empty or different setting gives c400.
    boleto.LayoutRemessa = texto(ds, "PADRAO_CNAB").toUpper() == QLatin1String("C240") ? c240 : c400;
    // These account settings belong to the title, which is created only after the company query
    // has overwritten the row, hence the locals.
    const QString especie = texto(ds, "ESPECIE_DOC");
    // Unlike the other flags this one is compared as stored, so only the exact spelling "Sim"
    // gives atSim.
    const bool aceite = texto(ds, "ACEITE") == QLatin1String("Sim");
    const QString carteira = texto(ds, "CARTEIRA");
    const Money abatimento = dinheiro(ds, "VALOR_ABATIMENTO");
    const QString localPagamento = texto(ds, "MENS_LOCAL_PAGTO");
    const Money moraJuros = dinheiro(ds, "VALOR_MORA_JUROS");
    const Money desconto = dinheiro(ds, "VALOR_DESCONTO");
    const double multa = ds.FindField(QStringLiteral("VALOR_MULTA")) ? ds.FieldByName(QStringLiteral("VALOR_MULTA")).AsFloat() : 0;
    const QString instrucoes = texto(ds, "MENSAGEM_INSTRUCOES");
    const int diasJuros = inteiro(ds, "DIAS_MORA_JUROS");
    const int diasDesconto = inteiro(ds, "DIAS_DESCONTO");
    const int diasAbatimento = inteiro(ds, "DIAS_ABATIMENTO");
    const int diasProtesto = inteiro(ds, "PROTESTAR_APOS");

    // The company's row does not decide whether the slip is printed: without it the payee keeps
    // only what came from the account.
    if (linha(QStringLiteral("select E.*, coalesce(M.NOMEACENTUADO, M.NOME) as NOME_MUNICIPIO from EMPRESA E "
                             "left join MUNICIPIO M on M.ID = E.ID_MUNICIPIO where E.ID = ?"),
              {empresa}, QStringLiteral("Reimpressão Boleto - Empresa"))) {
        cedente.Nome = texto(ds, "RAZAOSOCIAL");
        cedente.setTipoInscricao(pJuridica);
        cedente.setCNPJCPF(texto(ds, "CNPJ"));
        cedente.Logradouro = texto(ds, "ENDERECO");
        cedente.NumeroRes = texto(ds, "ENDERECONUM");
        cedente.Complemento = texto(ds, "COMPLEMENTO");
        cedente.Bairro = texto(ds, "BAIRRO");
        cedente.Cidade = texto(ds, "NOME_MUNICIPIO");
        cedente.UF = texto(ds, "UF");
        cedente.CEP = texto(ds, "CEP");
        cedente.Telefone = texto(ds, "FONE1");
    }
    // The folders come from the file beside the program; a missing key leaves them empty.
    const TIniFile ini(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")));
    boleto.DataArquivo = Clock::Today();
    boleto.DirArqRemessa = ini.ReadString(QStringLiteral("Cobranca"), QStringLiteral("DIR_REMESSA"), QString());
    boleto.DirArqRetorno = ini.ReadString(QStringLiteral("Cobranca"), QStringLiteral("DIR_RETORNO"), QString());

    TZUZuTitulo& t = *boleto.CriarTituloNaLista();
    t.setVencimento(vencimento);
    t.DataDocumento = emissao;
    t.NumeroDocumento = documento;
    // An account without a document kind leaves the title's initial value in place.
    if (!especie.isEmpty()) t.EspecieDoc = especie;
    t.Aceite = aceite ? atSim : atNao;
    t.DataProcessamento = Clock::Today();
    t.setCarteira(carteira);
    t.setNossoNumero(nossoNumero);
    t.ValorDocumento = valor;
    t.ValorAbatimento = abatimento;
    t.DefinirLocalPagamento(localPagamento);
    t.ValorMoraJuros = moraJuros;
    t.ValorDesconto = desconto;
    t.PercentualMulta = multa;
    if (!instrucoes.isEmpty()) t.Mensagem = QStringList{instrucoes};
    // The offsets are whole days from the due date. With a due date of 10 March, 1 day for
    // interest and 5 for discount, interest starts on 11 March and the discount date is 5 March;
    // an offset of 0 gives the due date itself. Without a valid due date these fields stay
    // untouched.
    if (vencimento.isValid()) {
        t.DataMoraJuros = vencimento.addDays(diasJuros);
        t.DataDesconto = vencimento.addDays(-diasDesconto);
        t.DataAbatimento = vencimento.addDays(diasAbatimento);
        t.setDataProtesto(vencimento.addDays(diasProtesto));
    }
    t.OcorrenciaOriginal.Tipo = toRemessaRegistrar;

    // The client's row lands in the same scratch dataset, so this must follow the last read of the
    // company's row.
    if (DMClient->LocalizaCliente_SDS(
            SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {idCliente, empresa}))) {
        TZUZuSacado& s = t.Sacado;
        const QString nome = texto(ds, "NOME");
        // A client registered without NOME is printed under RAZAO.
        s.NomeSacado = nome.isEmpty() ? texto(ds, "RAZAO") : nome;
        // Only "F" makes the payer a natural person and selects CPF; any other value, null
        // included, takes CNPJ.
        const bool fisica = texto(ds, "PF_PJ").toUpper() == QLatin1String("F");
        s.Pessoa = fisica ? pFisica : pJuridica;
        s.CNPJCPF = ZUZu::OnlyNumber(texto(ds, fisica ? "CPF" : "CNPJ"));
        s.Logradouro = texto(ds, "ENDERECO");
        s.Numero = texto(ds, "ENDERECONUM");
        s.Bairro = texto(ds, "BAIRRO");
        s.Cidade = texto(ds, "CIDADE");
        s.UF = texto(ds, "UF");
        s.CEP = ZUZu::OnlyNumber(texto(ds, "CEP"));
    }
    // Neither way of printing returns a result, so true means that the slip was handed over.
    if (impressao()) impressao()(boleto);
    else imprimePadrao(boleto);
    return true;
}

}  // namespace reimpressao_boleto
