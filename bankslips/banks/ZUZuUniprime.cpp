/*
 * Adapts the Bradesco layout to bank 099. The constructor replaces the identity and field sizes,
 * and the overrides supply the pieces that differ, so record building and return reading stay in
 * the base class, which calls back into them. CNAB 240 remittance methods go past Bradesco to
 * TZUZuBancoClass.
 */
#include "bankslips/banks/ZUZuUniprime.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

using namespace ZUZu;
using namespace ZUZuLayout;

TZUZuUniprime::TZUZuUniprime(TZUZuBanco* AOwner) : TZUZuBancoBradesco(AOwner)
{
    fpDiasMaximosBaixa400 = 0;  // the CNAB 400 detail carries no write-off days
    // Set in the body, after the Bradesco constructor has run, so these values replace the
    // inherited ones.
    fpNumero = 99;
    fpDigito = 4;
    fpNome = QStringLiteral("Uniprime");
    fpTamanhoMaximoNossoNum = 11;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}

QString TZUZuUniprime::NomeBancoRemessa() const
{
    return QStringLiteral("UNIPRIME");
}

QString TZUZuUniprime::InstrucaoDetalhe400(TZUZuTitulo* t, const QString& ocorrencia, int& dias)
{
    // -1 tells the caller there is no protest term. A protest date on or before the due date also
    // leaves it so.
    dias = -1;
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento()) {
        // Due on the 10th and protested on the 15th gives 5 days with "06". This test comes first,
        // so a protest also wins over occurrence "31".
        dias = int(t->Vencimento().daysTo(t->DataProtesto()));
        return QStringLiteral("06");
    }
    if (ocorrencia == QLatin1String("31"))
        return QStringLiteral("9999");
    return ZeroFill(t->Instrucao1.trimmed(), 2) + ZeroFill(t->Instrucao2.trimmed(), 2);
}

QString TZUZuUniprime::EspecieDetalhe400(const QString& especieDoc)
{
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("01")},  {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")},  {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("REC"), QStringLiteral("05")}, {QStringLiteral("LC"), QStringLiteral("10")},
        {QStringLiteral("ND"), QStringLiteral("11")},  {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("Outros"), QStringLiteral("99")}};
    // The key is matched trimmed but case-sensitively: "DM " gives "01", while "dm" has no entry
    // and comes back exactly as passed.
    const auto esp = especies.find(especieDoc.trimmed());
    return esp != especies.end() ? esp->second : especieDoc;
}

void TZUZuUniprime::CamposLivresMensagem400(FixedRecord& registro)
{
    registro.blanks(322, 45);
}

int TZUZuUniprime::CodigoOcorrenciaMotivos400(const QString& linha)
{
    // Inteiro would turn an unreadable code into 0; the strict conversion does not substitute a
    // default.
    return StrToIntStrict(Campo(linha, 109, 2));
}

void TZUZuUniprime::ValidarCedenteRetorno240(const QString& header)
{
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(header, 19, 14), PessoaDoArquivo(Inteiro(header, 18, 1)));
    // With LeCedenteRetorno set, the file's payee is not compared. Branch and account are not
    // checked here.
    if (!ZUZuBoleto()->LeCedenteRetorno && inscricao != OnlyNumber(Cedente()->CNPJCPF()))
        RaiseBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
}

QString TZUZuUniprime::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    // These pairs are tested before the Bradesco lookup, whose answer would otherwise be used for
    // them.
    if (TipoOcorrencia == toRetornoBaixaRejeitada && CodMotivo == 42)
        return QStringLiteral("42-Codigo para baixa/devolucao invalido");
    if (TipoOcorrencia == toRetornoComandoRecusado && CodMotivo == 28)
        return QStringLiteral("28-Código de desconto inválido");
    if (TipoOcorrencia == toRetornoDebitoTarifas && CodMotivo == 13)
        return QStringLiteral("13-Tarifa titulo pago no Uniprime");
    if (TipoOcorrencia == toRetornoDebitoTarifas && CodMotivo == 110)
        return QStringLiteral("110-Tarifa reg/pagto Uniprime");
    return TZUZuBancoBradesco::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// The bank takes no CNAB 240 remittance.
QString TZUZuUniprime::GerarRegistroHeader240(int NumeroRemessa)
{
    // The qualified call skips the Bradesco version; without this override, its header would be
    // inherited. The two methods below do the same.
    return TZUZuBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

QString TZUZuUniprime::GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo)
{
    return TZUZuBancoClass::GerarRegistroTransacao240(ZUZuTitulo);
}

QString TZUZuUniprime::GerarRegistroTrailler240(QStringList& ARemessa)
{
    return TZUZuBancoClass::GerarRegistroTrailler240(ARemessa);
}
