/*
 * Writes the CNAB 400 remittance of bank 389 and builds the printed number, payee code and barcode
 * of its slips. BlocoNossoNumero is the centre: it joins agency, modality, wallet, number and
 * check digit, and the printed number, the barcode and the detail record all draw on it, so a
 * change there reaches the three. For a file the header goes first, then the details, then the
 * trailer, because a detail takes its sequence number from the size of the list built so far. That
 * list carries the progress of the file, as the class has no fields of its own.
 */
#include "bankslips/banks/ZUZuBancoMercantil.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoMercantil_ {

// Reverse of CodOcorrenciaToTipoRemessa, so a code added here needs its case there too.
// Registration has no case of its own: it comes out as 01 through the default, which also takes
// the types not listed.
QString Ocorrencia400(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

}  // namespace ZUZuBancoMercantil_

namespace merc = ZUZuBancoMercantil_;

TZUZuBancoMercantil::TZUZuBancoMercantil(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 389;
    fpDigito = 1;
    fpNome = QStringLiteral("Banco Mercantil");
    // This size and the wallet size below agree with the widths BlocoNossoNumero is built from, so
    // they have to change together.
    fpTamanhoMaximoNossoNum = 6;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 10;
    fpTamanhoCarteira = 2;
}

QString TZUZuBancoMercantil::Modalidade() const
{
    const QString& m = Cedente()->Modalidade;
    return m.trimmed().size() == 2 ? m : QStringLiteral("22");
}

// The digit covers agency, modality, wallet and six-character number in the order in which
// BlocoNossoNumero joins them. It uses the calculator object held by the base class.
QString TZUZuBancoMercantil::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    return DigitoModulo11Padrao(fpModulo, Cedente()->Agencia() + Modalidade() + t->Carteira() + ZerosADireita(t->NossoNumero(), 6), 2);
}

QString TZUZuBancoMercantil::BlocoNossoNumero(TZUZuTitulo* t)
{
    return ZerosADireita(Cedente()->Agencia(), 4) + Modalidade() + t->Carteira() + ZerosADireita(t->NossoNumero(), 6)
        + CalcularDigitoVerificador(t);
}

QString TZUZuBancoMercantil::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    // The index counts from 0: 4 skips the agency and 11 takes modality, wallet, number and digit
    // (2 + 2 + 6 + 1). Agency 0123, modality 22, wallet 06 and number 123456 give 2206123456
    // followed by the digit. A wallet of another size would shift the cut.
    return BlocoNossoNumero(t).mid(4, 11);
}

QString TZUZuBancoMercantil::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->CodigoCedente;
}

QString TZUZuBancoMercantil::MontarCodigoBarras(TZUZuTitulo* t)
{
    // The free field needs 25 characters, the share of a Brazilian slip barcode left to the bank:
    // 15 of the block, 9 of the payee code and one last character, 2 when the discount is above
    // zero and 0 otherwise.
    const QString livre = BlocoNossoNumero(t) + ZerosADireita(Cedente()->CodigoCedente, 9)
        + (Positivo(t->ValorDesconto) ? QStringLiteral("2") : QStringLiteral("0"));
    return CodigoBarrasComDigito(this, QStringLiteral("389"), t, livre, fpNome);
}

// Code 1 has no case and reads as a registration through the default, as do the codes not listed.
TZUZuTipoOcorrencia TZUZuBancoMercantil::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return toRemessaCancelarInstrucaoProtesto;
    case 31: return toRemessaOutrasOcorrencias;
    default: return toRemessaRegistrar;
    }
}

void TZUZuBancoMercantil::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // Positions count from 1 and the fields follow one another without gaps up to column 400, so
    // widening one means moving its neighbours. The closing 000001 is fixed because the header is
    // the first record.
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA")).text(27, 4, OnlyNumber(c->Agencia()))
        .number(31, 15, OnlyNumber(c->CNPJCPF())).blanks(46, 1).text(47, 30, c->Nome).literal(77, QStringLiteral("389"))
        .literal(80, QStringLiteral("BANCO MERCANTIL")).date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 281)
        .literal(382, QStringLiteral("01600   ")).number(390, 5, NumeroRemessa).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBancoMercantil::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // Both checks come before the record is started, so a title refused here adds nothing to
    // ARemessa.
    ExigirMultaPercentual(t, 400, fpNome);
    RecusarOcorrenciaSemCodigo(merc::Ocorrencia400(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const QDate venc = t->Vencimento();
    const bool multa = t->PercentualMulta > 0;

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // Columns 2 to 4 tell whether there is a fine, 5 to 17 hold its percentage and 18 to 23 the
    // day after the due date: a title due on 31 January carries 1 February. The face value is
    // written twice, in 10 columns at 98 and in 13 at 127. The sequence number is the list size
    // plus one, so the first detail after the header is 2.
    d.literal(1, QStringLiteral("1")).literal(2, multa ? QStringLiteral("092") : QStringLiteral("000"))
        .number(5, 13, Centesimos(t->PercentualMulta)).date(18, 6, venc.isValid() ? venc.addDays(1) : QDate(), QStringLiteral("ddMMyy"))
        .blanks(24, 5).number(29, 9, c->CodigoCedente).text(38, 25, ZeroFill(t->SeuNumero, 25))
        // The block is written as it is built: a wallet of another size does not fit.
        .literal(63, BlocoNossoNumero(t)).blanks(78, 5).number(83, 15, OnlyNumber(c->CNPJCPF()))
        .number(98, 10, Centavos(t->ValorDocumento)).literal(108, QStringLiteral("1"))
        .literal(109, merc::Ocorrencia400(t->OcorrenciaOriginal.Tipo)).text(111, 10, t->NumeroDocumento)
        .date(121, 6, venc, QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento))
        .literal(140, QStringLiteral("389")).literal(143, QStringLiteral("00000")).literal(148, QStringLiteral("01"))
        .literal(150, t->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZerosADireita(t->Instrucao1, 2))
        .text(159, 2, ZerosADireita(t->Instrucao2, 2)).number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, t->DataDesconto, QStringLiteral("ddMMyy")).number(180, 13, Centavos(t->ValorDesconto)).zeros(193, 13)
        .zeros(206, 13).literal(219, TipoPessoa(s.Pessoa, "01", "02", "99")).number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado).text(275, 40, s.Logradouro + s.Numero).text(315, 12, s.Bairro)
        // The postal code as digits: a hyphen would push its last digit out of the field.
        .text(327, 8, ZerosADireita(OnlyNumber(s.CEP), 8)).text(335, 15, s.Cidade).text(350, 2, s.UF)
        .text(352, 30, s.Avalista()).blanks(382, 12).literal(394, QStringLiteral("1")).number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
}

void TZUZuBancoMercantil::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // Has to come after the last detail, as the trailer is made from the records already in the
    // list.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}
