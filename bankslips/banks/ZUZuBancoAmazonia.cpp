/*
 * Rules of bank 003 for bank slips: number formatting and check digit, bar code, the CNAB 240
 * remittance and the reading of CNAB 240 and CNAB 400 return files. A remittance is built as one
 * list item for the headers, one per title and then the trailer, which derives its counts from
 * that list. The return readers check the header, may take the payee from it and then fill the
 * title list. The payee's Convenio and the title's wallet decide the number's width, and
 * fpTamanhoMaximoNossoNum, which the readers change while they run, decides the width the check
 * digit is weighed at. Occurrence codes depend on the configured LayoutRemessa.
 */
#include "bankslips/banks/ZUZuBancoAmazonia.h"

#include <map>
#include <QFileInfo>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuBancoBrasil.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoAmazoniaCpp {

const QString CNAB400 = QStringLiteral("CNAB 400 não implementado.");

// The comparison is exact: "1" or "01" does not count. A match switches the title to a 20-position
// number padded on the right, and to a different free field in the bar code.
bool CarteiraLivre(const QString& carteira)
{
    return carteira == QLatin1String("001");
}

// Codes that have this meaning in the 240 layout. They are kept apart from the 400 table because
// the same number differs between the two: 5 is a transfer out of the wallet here and a payment
// without registration there, 28 is a fee debit here and the upkeep of an overdue title there.
// Codigo240 is the reverse mapping, so a new pair belongs in both.
const TabelaOcorrencias& Pares240()
{
    static const TabelaOcorrencias v = {
        {4, toRetornoTransferenciaCarteiraEntrada}, {5, toRetornoTransferenciaCarteiraBaixa},
        {9, toRetornoBaixaAutomatica},               {15, toRetornoBaixadoFrancoPagamento},
        {17, toRetornoLiquidadoSemRegistro},         {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {24, toRetornoRetiradoDeCartorio},           {25, toRetornoBaixaPorProtesto},
        {26, toRetornoInstrucaoRejeitada},           {27, toRetornoAlteracaoUsoCedente},
        {28, toRetornoDebitoTarifas},                {29, toRetornoOcorrenciasDoSacado},
        {30, toRetornoAlteracaoDadosRejeitados},     {50, toRetornoChequePendenteCompensacao},
    };
    return v;
}

// The 400 counterpart of Pares240. Two codes may lead to one type, as 24 and 97 do; the way back
// through Codigo400 then yields a single code, 24 in this case.
const TabelaOcorrencias& Pares400()
{
    static const TabelaOcorrencias v = {
        {5, toRetornoLiquidadoSemRegistro},
        {7, toRetornoLiquidadoPorConta},
        {8, toRetornoLiquidadoSaldoRestante},
        {10, toRetornoBaixaSolicitada},
        {15, toRetornoLiquidadoEmCartorio},
        {16, toRetornoConfirmacaoAlteracaoJurosMora},
        {20, toRetornoDebitoEmConta},
        {21, toRetornoNomeSacadoAlterado},
        {22, toRetornoEnderecoSacadoAlterado},
        {24, toRetornoProtestoSustado},
        {97, toRetornoProtestoSustado},
        {25, toRetornoJurosDispensados},
        {28, toRetornoManutencaoTituloVencido},
        {31, toRetornoDescontoConcedido},
        {32, toRetornoDescontoCancelado},
        {33, toRetornoDescontoRetificado},
        {34, toRetornoAlterarDataDesconto},
        {35, toRetornoRecebimentoInstrucaoAlterarJuros},
        {36, toRetornoRecebimentoInstrucaoDispensarJuros},
        {37, toRetornoDispensarIndexador},
        {38, toRetornoDispensarPrazoLimiteRecebimento},
        {39, toRetornoAlterarPrazoLimiteRecebimento},
        {46, toRetornoChequePendenteCompensacao},
        {72, toRetornoTipoCobrancaAlterado},
        {96, toRetornoDespesasProtesto},
        {98, toRetornoDebitoCustasAntecipadas},
    };
    return v;
}

// Codes with the same meaning in both layouts, handed to the lookup next to the layout's own
// table. A code whose meaning differs between layouts must stay out of here and go into Pares240
// and Pares400.
const TabelaOcorrencias& ParesComuns()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado},   {3, toRetornoRegistroRecusado},
        {6, toRetornoLiquidado},            {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado},  {19, toRetornoRecebimentoInstrucaoProtestar},
        {23, toRetornoEntradaEmCartorio},   {44, toRetornoChequeDevolvido},
    };
    return v;
}

// The codes written back for the occurrence types of a CNAB 400 file that the code
// table above does not give (both liquidations "por conta" and "por saldo" are "08").
QString Codigo400(TZUZuTipoOcorrencia t)
{
    // An empty result is a signal, not a code: TipoOCorrenciaToCod then asks CodigoComum. A type
    // listed in CodigoComum therefore needs no case here unless its 400 code differs.
    switch (t) {
    case toRetornoAlterarDataDesconto: return QStringLiteral("34");
    case toRetornoAlterarPrazoLimiteRecebimento: return QStringLiteral("39");
    case toRetornoBaixaSolicitada: return QStringLiteral("10");
    case toRetornoChequePendenteCompensacao: return QStringLiteral("46");
    case toRetornoConfirmacaoAlteracaoJurosMora: return QStringLiteral("16");
    case toRetornoDebitoCustasAntecipadas: return QStringLiteral("98");
    case toRetornoDebitoEmConta: return QStringLiteral("20");
    case toRetornoDescontoCancelado: return QStringLiteral("32");
    case toRetornoDescontoConcedido: return QStringLiteral("31");
    case toRetornoDescontoRetificado: return QStringLiteral("33");
    case toRetornoDespesasProtesto: return QStringLiteral("96");
    case toRetornoDespesasSustacaoProtesto: return QStringLiteral("97");
    case toRetornoDispensarIndexador: return QStringLiteral("37");
    case toRetornoDispensarPrazoLimiteRecebimento: return QStringLiteral("38");
    case toRetornoEnderecoSacadoAlterado: return QStringLiteral("22");
    case toRetornoJurosDispensados: return QStringLiteral("25");
    case toRetornoLiquidadoEmCartorio: return QStringLiteral("15");
    case toRetornoLiquidadoPorConta: return QStringLiteral("08");
    case toRetornoLiquidadoSaldoRestante: return QStringLiteral("08");
    case toRetornoLiquidadoSemRegistro: return QStringLiteral("05");
    case toRetornoManutencaoTituloVencido: return QStringLiteral("28");
    case toRetornoNomeSacadoAlterado: return QStringLiteral("21");
    case toRetornoProtestoSustado: return QStringLiteral("24");
    case toRetornoRecebimentoInstrucaoAlterarJuros: return QStringLiteral("35");
    case toRetornoRecebimentoInstrucaoDispensarJuros: return QStringLiteral("36");
    case toRetornoTipoCobrancaAlterado: return QStringLiteral("72");
    default: return QString();
    }
}

// Reverse of Pares240, with the same convention as Codigo400: empty text means that the shared
// codes decide.
QString Codigo240(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRetornoAlteracaoDadosRejeitados: return QStringLiteral("30");
    case toRetornoAlteracaoUsoCedente: return QStringLiteral("27");
    case toRetornoBaixaAutomatica: return QStringLiteral("09");
    case toRetornoBaixadoFrancoPagamento: return QStringLiteral("15");
    case toRetornoBaixaPorProtesto: return QStringLiteral("25");
    case toRetornoChequePendenteCompensacao: return QStringLiteral("50");
    case toRetornoDebitoTarifas: return QStringLiteral("28");
    case toRetornoInstrucaoRejeitada: return QStringLiteral("26");
    case toRetornoLiquidadoSemRegistro: return QStringLiteral("17");
    case toRetornoOcorrenciasDoSacado: return QStringLiteral("29");
    case toRetornoRecebimentoInstrucaoSustarProtesto: return QStringLiteral("20");
    case toRetornoRetiradoDeCartorio: return QStringLiteral("24");
    case toRetornoTransferenciaCarteiraBaixa: return QStringLiteral("05");
    case toRetornoTransferenciaCarteiraEntrada: return QStringLiteral("04");
    default: return QString();
    }
}

// Last step of the lookup from type to code, reached when the layout's own function gave nothing.
// It never returns empty text, so its callers can turn the result into a number without a check.
QString CodigoComum(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRetornoAbatimentoCancelado: return QStringLiteral("13");
    case toRetornoAbatimentoConcedido: return QStringLiteral("12");
    case toRetornoChequeDevolvido: return QStringLiteral("44");
    case toRetornoEntradaEmCartorio: return QStringLiteral("23");
    case toRetornoLiquidado: return QStringLiteral("06");
    case toRetornoRecebimentoInstrucaoProtestar: return QStringLiteral("19");
    case toRetornoRegistroRecusado: return QStringLiteral("03");
    case toRetornoTituloEmSer: return QStringLiteral("11");
    case toRetornoVencimentoAlterado: return QStringLiteral("14");
    // "02" is the code of toRetornoRegistroConfirmado, which has no case of its own, and also the
    // answer for a type that none of the code functions lists.
    default: return QStringLiteral("02");
    }
}

// Reason texts for a refused command. The map key is what the lookup uses; the number inside the
// text is for display. The map is built on the first call and lives until the program ends, so
// handing out its address is fine.
const Motivos& MotivosComandoRecusado()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Identificação inválida")},
        {2, QStringLiteral("02-Variação da carteira inválida")},
        {3, QStringLiteral("03-Valor dos juros por um dia inválido")},
        {4, QStringLiteral("04-Valor do desconto inválido")},
        {5, QStringLiteral("05-Espécie de título inválida para carteira")},
        {6, QStringLiteral("06-Espécie de valor variável inválido")},
        {7, QStringLiteral("07-Prefixo da agência usuária inválido")},
        {8, QStringLiteral("08-Valor do título/apólice inválido")},
        {9, QStringLiteral("09-Data de vencimento inválida")},
        {10, QStringLiteral("10-Fora do prazo")},
        {11, QStringLiteral("11-Inexistência de margem para desconto")},
        {12, QStringLiteral("12-O banco não tem agência na praça do sacado")},
        {13, QStringLiteral("13-Razões cadastrais")},
        {14, QStringLiteral("14-Sacado interligado com o sacador")},
        {15, QStringLiteral("15-Título sacado contra órgão do Poder Público")},
        {16, QStringLiteral("16-Título preenchido de forma irregular")},
        {17, QStringLiteral("17-Título rasurado")},
        {18, QStringLiteral("18-Endereço do sacado não localizado ou incompleto")},
        {19, QStringLiteral("19-Código do cedente inválido")},
        {33, QStringLiteral("33-Nosso número já existente")},
        {45, QStringLiteral("45-Carteira")},
        {60, QStringLiteral("60-Título com prazo superior a 179 dias em transferencia para carteira 51")},
        {63, QStringLiteral("63-DV do nosso número inválido")},
        {66, QStringLiteral("66-Número do documento do sacado (CNPJ/CPF) inválido")},
        {67, QStringLiteral("66-Título/carne rejeitado")},
        {73, QStringLiteral("73–Numero do controle do participante inválido")},
        {77, QStringLiteral("77–Titulo vencido transferido para a conta 1 – Carteira vinculada")},
        {80, QStringLiteral("80-Nosso número inválido")},
        {99, QStringLiteral("99-Outros motivos")},
    };
    return m;
}

// Movement code written at positions 16 and 17 of the three segments of a title. Types without a
// case get "01", so the result is never empty; the segment builder passes it on together with the
// title before it writes anything.
QString Movimento240(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case toRemessaDispensarJuros: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

}  // namespace ZUZuBancoAmazoniaCpp

// The sizes set here feed the formulas below. In the common bar code the free field is agency 3,
// its digit 1, agreement 4, number 16 and a final "8", 25 positions in total, so changing
// fpTamanhoAgencia or fpTamanhoMaximoNossoNum moves the fields of the bar code as well.
TZUZuBancoAmazonia::TZUZuBancoAmazonia(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 3;
    fpDigito = 5;
    fpNome = QStringLiteral("Banco da Amazônia");
    // Normal width of the number. It is also the width at which CalcularDigitoVerificador aligns
    // digits with weights, so another value gives other check digits.
    fpTamanhoMaximoNossoNum = 16;
    fpTamanhoAgencia = 3;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 3;
    fpCodigosMoraAceitos = QStringLiteral("123");
}

// Width of the number in this title's files and on the slip. It follows from the agreement and the
// wallet, not from fpTamanhoMaximoNossoNum: agreement "1234" gives 16, "123456" gives 10, and
// wallet "001" gives 20 whatever the agreement. The remaining two parameters play no part.
int TZUZuBancoAmazonia::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString&, const QString&)
{
    const QString& conv = Cedente()->Convenio;
    // The agreement is demanded before the wallet is looked at, so a title of wallet "001" is
    // refused without one too, although its width does not depend on it.
    if (conv.isEmpty())
        RaiseBoleto(QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));
    if (ZUZuBancoAmazoniaCpp::CarteiraLivre(Carteira))
        return 20;
    return conv.trimmed().size() <= 4 ? 16 : 10;
}

// Wallet "001" keeps its digits on the left and fills with blanks; the others are right-aligned
// with zeros, so "123" under a four-character agreement becomes "0000000000000123". A number
// longer than the width keeps its first characters.
QString TZUZuBancoAmazonia::FormatarNossoNumero(TZUZuTitulo* t)
{
    const int largura = CalcularTamMaximoNossoNumero(t->Carteira(), t->NossoNumero());
    if (ZUZuBancoAmazoniaCpp::CarteiraLivre(t->Carteira()))
        return PadRight(t->NossoNumero(), largura);
    return ZeroFill(t->NossoNumero(), largura);
}

// Weights 7, 8, 9, 2 ... 9 over the first eleven characters from the left; a
// character that is not a digit, or missing, weighs nothing.
int TZUZuBancoAmazonia::CalcularRestoNossoNumero(const QString& texto)
{
    // Example: first eleven characters "12345678901" give 7 + 16 + 27 + 8 + 15 + 24 + 35 + 48 + 63
    // + 0 + 9 = 252, and 252 % 11 = 10. The weight belongs to the position, so the caller must
    // have filled the text to its full width first.
    static const int pesos[11] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    for (int i = 0; i < 11 && i < int(texto.size()); ++i) {
        const QChar c = texto[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            soma += c.digitValue() * pesos[i];
    }
    return soma % 11;
}

// Modulo 11 digit over the number's digits, filled to the current fpTamanhoMaximoNossoNum: blanks
// on the right for wallet "001", zeros on the left otherwise. Because the alignment changes the
// weights, the field must hold the bank's own width when this runs; LerRetorno240 puts that width
// back for this reason.
QString TZUZuBancoAmazonia::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    const QString digitos = OnlyNumber(t->NossoNumero());
    const QString texto = ZUZuBancoAmazoniaCpp::CarteiraLivre(t->Carteira())
        ? PadRight(digitos, fpTamanhoMaximoNossoNum)
        : ZeroFill(digitos, fpTamanhoMaximoNossoNum);
    const int r = CalcularRestoNossoNumero(texto);
    // The digit is 11 minus the remainder, and two results would need two characters: remainder 0
    // would give 11 and is written "0", remainder 1 would give 10 and is written "X". A remainder
    // of 10 gives "1".
    if (r == 0)
        return QStringLiteral("0");
    if (r == 1)
        return QStringLiteral("X");
    return QString::number(11 - r);
}

// Number as printed on the slip. The check digit follows a point when the agreement has exactly
// four characters and the wallet is not "001"; in other cases the number stands alone.
QString TZUZuBancoAmazonia::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    const QString numero = FormatarNossoNumero(t);
    if (Cedente()->Convenio.size() == 4 && !ZUZuBancoAmazoniaCpp::CarteiraLivre(t->Carteira()))
        return numero + QLatin1Char('.') + CalcularDigitoVerificador(t);
    return numero;
}

QString TZUZuBancoAmazonia::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* ced = Cedente();
    bool ok = false;
    // Going through a number drops the leading zeros of the account: "0012345" prints as "12345".
    // An account that is not a plain number, or an empty one, prints as 0.
    const qlonglong conta = ced->Conta().trimmed().toLongLong(&ok);
    return ced->Agencia() + QLatin1Char('-') + ced->AgenciaDigito + QStringLiteral(" / ")
        + QString::number(ok ? conta : 0) + QLatin1Char('-') + ced->ContaDigito;
}

// Builds the 25-position free field in one of two layouts and leaves the rest of the bar code to
// the shared helper. Both layouts must come to exactly 25 characters, so a change to one part has
// to be balanced by another.
QString TZUZuBancoAmazonia::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    QString livre;
    if (ZUZuBancoAmazoniaCpp::CarteiraLivre(t->Carteira())) {
        // The agency and its digit go as stored: they must fill their three and one
        // positions, or every later field would move.
        if (ced->Agencia().size() != 3 || ced->AgenciaDigito.size() != 1)
            RaiseBoleto(QStringLiteral("Para a carteira 001 o %1 requer a agência com 3 dígitos e o dígito da agência "
                                       "com 1 (informados: \"%2\" e \"%3\").")
                            .arg(fpNome, ced->Agencia(), ced->AgenciaDigito));
        // Agency 3, digit 1, the last seven digits of the number, the due date in six and eight
        // zeros make 25. The number is cut from the left with right(7) before ZeroFill, which
        // would keep the first digits: "123456789" goes as "3456789". The due date must be set,
        // since Qt writes a null date as empty text.
        livre = ced->Agencia() + ced->AgenciaDigito + ZeroFill(OnlyNumber(t->NossoNumero()).right(7), 7)
            + t->Vencimento().toString(QStringLiteral("ddMMyy")) + QStringLiteral("00000000");
    } else {
        // Agency 3, digit 1, agreement 4, number 16 and the closing "8" make 25. OnlyNumber runs
        // before the zero fill, so punctuation does not take up positions. ZeroFill keeps the
        // first characters of longer values, so just the first four digits of a longer agreement
        // enter the bar code.
        livre = ZeroFill(OnlyNumber(ced->Agencia()), fpTamanhoAgencia) + ZeroFill(OnlyNumber(ced->AgenciaDigito), 1)
            + ZeroFill(OnlyNumber(ced->Convenio), 4) + ZeroFill(OnlyNumber(t->NossoNumero()), fpTamanhoMaximoNossoNum)
            + QStringLiteral("8");
    }
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 400: this bank takes no CNAB 400 remittance

void TZUZuBancoAmazonia::GerarRegistroHeader400(int, QStringList&)
{
    // Raises before anything is appended, so the caller's list stays as it was. The transaction
    // and trailer methods do the same.
    RaiseBoleto(ZUZuBancoAmazoniaCpp::CNAB400);
}

void TZUZuBancoAmazonia::GerarRegistroTransacao400(TZUZuTitulo*, QStringList&)
{
    RaiseBoleto(ZUZuBancoAmazoniaCpp::CNAB400);
}

void TZUZuBancoAmazonia::GerarRegistroTrailler400(QStringList&)
{
    RaiseBoleto(ZUZuBancoAmazoniaCpp::CNAB400);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoAmazonia::GerarRegistroHeader240(int NumeroRemessa)
{
    // Returns the file header and the batch header joined by CRLF as one text. The trailer counts
    // them as a single list item, so they must be added to the list together.
    TZUZuCedente* ced = Cedente();
    TZUZuBoleto* b = ZUZuBoleto();
    // Stays empty for a payee that is neither a person nor a company; both headers then carry no
    // registration kind.
    QString insc;
    if (ced->TipoInscricao() == pFisica)
        insc = QStringLiteral("1");
    else if (ced->TipoInscricao() == pJuridica)
        insc = QStringLiteral("2");

    // Positions count from 1 and the fields follow without gaps: a field at 19 with width 14 is
    // followed by one at 33. The last field must end at 240, here 212 plus 29 positions, so
    // widening one field means moving the ones after it.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .text(18, 1, insc).number(19, 14, OnlyNumber(ced->CNPJCPF())).text(33, 20, OnlyNumber(ced->Convenio))
        .number(53, 5, OnlyNumber(ced->Agencia())).text(58, 1, Primeiro(ced->AgenciaDigito, u'0'))
        .number(59, 12, ced->Conta()).text(71, 1, Primeiro(ced->ContaDigito, u'0')).blanks(72, 1)
        .text(73, 30, RemoveAccents(ced->Nome)).text(103, 30, QStringLiteral("BANCO DA AMAZONIA")).blanks(133, 10)
        .literal(143, QStringLiteral("1")).date(144, 8, Clock::Today(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, Clock::Now().time().toString(QStringLiteral("HHmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("090")).literal(167, QStringLiteral("00000")).blanks(172, 20)
        .text(192, 20, b->Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"))
        .blanks(212, 29);

    // The registration number is 15 wide here against 14 in the file header, so the agreement and
    // the fields after it start one position later than their counterparts above. The two field
    // lists cannot be copied from one another.
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2)
        .literal(14, QStringLiteral("047")).blanks(17, 1).text(18, 1, insc)
        .number(19, 15, OnlyNumber(ced->CNPJCPF())).text(34, 20, OnlyNumber(ced->Convenio))
        .number(54, 5, OnlyNumber(ced->Agencia())).text(59, 1, Primeiro(ced->AgenciaDigito, u'0'))
        .number(60, 12, ced->Conta()).text(72, 1, Primeiro(ced->ContaDigito, u'0')).blanks(73, 1)
        .text(74, 30, RemoveAccents(ced->Nome)).blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, Clock::Today(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
    return a.toString() + CRLF + l.toString();
}

QString TZUZuBancoAmazonia::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    // Writes one title as segments P, Q and R, joined by CRLF into one text, and leaves no segment
    // out even when there is no fine. The trailer relies on that when it counts three records per
    // title.
    TZUZuCedente* ced = Cedente();
    // The index gives the record numbers: index 0 produces 1, 2 and 3, index 4 produces 13, 14 and
    // 15. The title has to be in the component's list, in the order in which the titles are
    // written, for the numbers to run on.
    const int i = IndiceTitulo(ZUZuBoleto(), t);
    const QString mov = ZUZuBancoAmazoniaCpp::Movimento240(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);

    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("02")}, {QStringLiteral("RC"), QStringLiteral("17")},
        {QStringLiteral("NP"), QStringLiteral("12")}, {QStringLiteral("NS"), QStringLiteral("16")},
        {QStringLiteral("ND"), QStringLiteral("19")}, {QStringLiteral("DS"), QStringLiteral("04")}};
    const auto esp = especies.find(t->EspecieDoc);
    // This changes the title itself: "DM" is replaced by "02" and stays so after the file is
    // written. Generating the file again is harmless, because "02" is not a key and is left alone.
    // A kind missing from the table goes out as it stands.
    if (esp != especies.end())
        t->EspecieDoc = esp->second;

    // The nosso número without its leading zeros, then its check digit. A title the
    // bank numbers itself goes without number.
    const int n = StrToIntDef(t->Carteira(), 0);
    bool okNN = false;
    const qlonglong nn = t->NossoNumero().trimmed().toLongLong(&okNN);
    QString numero;
    QString dv;
    // Three conditions must hold for a title the bank numbers: one of these wallets, a payee who
    // does not issue the slips, and a number that is blank, zero or not numeric. A title that
    // already has a number keeps it, even when the bank issues the slip.
    if ((n == 11 || n == 12 || n == 15 || n == 17 || n == 31 || n == 51) && ced->ResponEmissao != tbCliEmite
        && (!okNN || nn == 0)) {
        // The twenty zeros shrink to a single "0" in the loop below, and with the blank digit the
        // field begins with "0". On the way back a field starting with zero is not taken as number
        // plus check digit.
        numero = QString(20, QLatin1Char('0'));
        dv = QStringLiteral(" ");
    } else {
        numero = FormatarNossoNumero(t);
        // No digit is added for a 20-position number or for a seven-character agreement.
        // LerRetorno240 repeats this condition to know whether a digit follows the number, so the
        // two must change together.
        if (!(CalcularTamMaximoNossoNumero(t->Carteira()) == 20 || ced->Convenio.size() == 7))
            dv = CalcularDigitoVerificador(t);
    }
    // The digit was calculated above on the full-width number, so dropping zeros now does not
    // alter it. Number "1234567890" under a four-character agreement: sum 115, remainder 5, digit
    // "6", and the field carries "12345678906". The size test leaves one zero when there is
    // nothing else.
    while (numero.size() > 1 && numero.startsWith(QLatin1Char('0')))
        numero.remove(0, 1);
    const QString nosso = numero + dv;

    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // "0" means no discount, "1" a discount valid until a date and "3" a discount without a date.
    // The amount and the date further down are filled under the same flag, so code and values
    // agree.
    QString codDesconto = QStringLiteral("0");
    if (desconto)
        codDesconto = t->DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3");
    // "3" with zero days stands for no protest and remains when either date is unset or the
    // protest date is not after the due date. Otherwise the number of days picks the code: 5 days
    // give "2", 6 days give "1". The days field has two positions, so the interval must stay below
    // 100.
    QString codProtesto = QStringLiteral("3");
    int64_t diasProtesto = 0;
    if (t->DataProtesto().isValid() && t->Vencimento().isValid() && t->DataProtesto() > t->Vencimento()) {
        diasProtesto = DiasEntre(t->Vencimento(), t->DataProtesto());
        codProtesto = diasProtesto > 5 ? QStringLiteral("1") : QStringLiteral("2");
    }
    // Two characters are expected here, since they fill positions 61 and 62 and the next field
    // starts at 63. A new value of ResponEmissao needs its own pair, otherwise the text is empty
    // and leaves a hole in the record.
    QString emissao;
    switch (ced->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("22"); break;
    case tbBancoEmite: emissao = QStringLiteral("11"); break;
    case tbBancoReemite: emissao = QStringLiteral("41"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    }
    // The field must carry a document type, so an unset one is sent as 1.
    const int tipoDoc = ced->TipoDocumento == 0 ? 1 : int(ced->TipoDocumento);

    // Segment P holds the title's terms. Position 58 takes just the first digit of the wallet, so
    // 17 goes as "1" and 31 as "3"; the return file brings back that one character. Interest
    // without an amount is written as code "3" with an unset date and zero, so a start date stored
    // on the title is not sent by itself.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 1).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, mov)
        .number(18, 5, ced->Agencia()).text(23, 1, Primeiro(ced->AgenciaDigito, u'0'))
        .number(24, 12, ced->Conta()).text(36, 1, Primeiro(ced->ContaDigito, u'0')).blanks(37, 1)
        .text(38, 20, nosso).text(58, 1, QString::number(n).left(1)).literal(59, QStringLiteral("1"))
        .text(60, 1, QString::number(tipoDoc)).literal(61, emissao).text(63, 15, t->NumeroDocumento)
        .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy")).number(86, 15, Centavos(t->ValorDocumento))
        .number(101, 5, ced->Agencia()).text(106, 1, Primeiro(ced->AgenciaDigito, u'0')).text(107, 2, t->EspecieDoc)
        .text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy"))
        .text(118, 1, juros ? QStringLiteral("1") : QStringLiteral("3"))
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0).text(142, 1, codDesconto)
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, t->SeuNumero).literal(221, codProtesto)
        .number(222, 2, diasProtesto).literal(224, QStringLiteral("0")).literal(225, QStringLiteral("000"))
        .literal(228, QStringLiteral("09")).zeros(230, 10).blanks(240, 1);

    // The payer's fields are right-aligned in this bank's segment Q.
    const TZUZuSacado& s = t->Sacado;
    // Segment Q identifies the payer and repeats the movement code of segment P. Street, number
    // and complement share one 40-position field, separated by blanks. A payer not marked as a
    // company is sent as a person, code "1".
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 2).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, mov)
        .text(18, 1, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .number(19, 15, OnlyNumber(s.CNPJCPF)).textRight(34, 40, RemoveAccents(s.NomeSacado))
        .textRight(74, 40, RemoveAccents(s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento))
        .textRight(114, 15, RemoveAccents(s.Bairro)).number(129, 8, OnlyNumber(s.CEP))
        .textRight(137, 15, RemoveAccents(s.Cidade)).textRight(152, 2, RemoveAccents(s.UF))
        .literal(154, QStringLiteral("0")).zeros(155, 15).blanks(170, 40).literal(210, QStringLiteral("000"))
        .blanks(213, 20).blanks(233, 8);

    // PercentualMulta carries the fine in both forms, and MultaValorFixo tells whether it is an
    // amount or a percentage. This one flag controls code, date and value, so a title without a
    // fine sends "0", an unset date and zero.
    const bool multa = t->PercentualMulta > 0;
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 3).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, mov)
        .literal(18, QStringLiteral("0")).zeros(19, 8).zeros(27, 15).literal(42, QStringLiteral("0")).zeros(43, 8)
        // A fixed fine is an amount: code "1", or the bank would charge it as a percentage.
        .zeros(51, 15).text(66, 1, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy"))
        .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 10).blanks(100, 40).blanks(140, 40)
        .blanks(180, 20).zeros(200, 8).literal(208, QStringLiteral("000")).literal(211, QStringLiteral("00000"))
        .literal(216, QStringLiteral("0")).zeros(217, 12).literal(229, QStringLiteral("000")).blanks(232, 9);

    return p.toString() + CRLF + q.toString() + CRLF + r.toString();
}

// The list holds one item for the headers and one per title: the batch has its
// header, three segments per title and its trailer; the file both headers and trailers.
QString TZUZuBancoAmazonia::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // Needs the list before the trailer itself is added. With two titles the list has three items:
    // 3 * 2 + 2 = 8 records in the batch, and 10 in the file once its own header and trailer are
    // counted. Adding the segments as separate items would break both totals.
    const int titulos = int(ARemessa.size()) - 1;
    const int registrosLote = 3 * titulos + 2;
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, registrosLote).zeros(24, 6).zeros(30, 17).zeros(47, 6).zeros(53, 17).zeros(70, 6)
        .zeros(76, 17).zeros(93, 6).zeros(99, 17).blanks(116, 8).blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, registrosLote + 2);
    // Both branches fill positions 30 to 35, so the blanks from 36 on continue without a gap. With
    // the width of 16 set in the constructor, the positions stay blank.
    if (fpTamanhoMaximoNossoNum == 20)
        a.literal(30, QStringLiteral("000003"));
    else
        a.blanks(30, 6);
    a.blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// "VAN_AMZ", the day, the payee code and the layout, with the first free counter
// of the day; a full day is refused instead of overwriting one of its files.
QString TZUZuBancoAmazonia::CalcularNomeArquivoRemessa()
{
    TZUZuBoleto* b = ZUZuBoleto();
    const QString dir = b->DirArqRemessa;
    // A name chosen by the user wins and is returned without looking whether such a file exists.
    if (!b->NomeArqRemessa.isEmpty())
        return dir + QLatin1Char('/') + b->NomeArqRemessa;
    const QString base = dir + QLatin1Char('/') + QStringLiteral("VAN_AMZ")
        + Clock::Today().toString(QStringLiteral("yyyyMMdd")) + ZeroFill(Cedente()->CodigoCedente, 10)
        + (b->LayoutRemessa == c240 ? QStringLiteral("_CNAB240REM") : QStringLiteral("_CNAB400REM"));
    // The search looks at the disk but creates nothing, so two calls before the file is written
    // return the same name. Counters are filled from the lowest free one: if ".002" was deleted,
    // it is used again.
    for (int seq = 1; seq <= 999; ++seq) {
        const QString nome = base + QLatin1Char('.') + ZeroFill(seq, 3);
        if (!QFileInfo::exists(nome))
            return nome;
    }
    // RaiseBoleto never returns, which is why no return follows the loop.
    RaiseBoleto(QStringLiteral("Já existem 999 arquivos de remessa de hoje deste cedente na pasta:\r\n%1\r\n"
                               "Informe o nome do arquivo de remessa.").arg(dir));
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoAmazonia::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    // The list must have at least one line, the file header. The bank is checked before any field
    // is changed, so a file of another bank leaves payee and titles untouched.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    const QString nome = Campo(h, 73, 30).trimmed();
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString cnpj = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    // Zeros are stripped before blanks, so "00001234" followed by blanks becomes "1234". The
    // length matters more than it seems: it decides the number's width, where its field starts and
    // whether a check digit is expected.
    QString conv = Campo(h, 33, 20);
    while (conv.startsWith(QLatin1Char('0')))
        conv.remove(0, 1);
    conv = conv.trimmed();
    // Without LeCedenteRetorno the file must belong to the configured payee. The comparison is
    // made on digits, so punctuation in the stored registration number makes no difference.
    if (!b->LeCedenteRetorno && cnpj != OnlyNumber(ced->CNPJCPF()))
        RaiseBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // The kind first: the number is checked as what it is.
    ced->setTipoInscricao(PessoaDoArquivo(Inteiro(h, 18, 1)));
    // With LeCedenteRetorno the file's payee replaces the configured one. This has to happen
    // before the detail loop, which reads ced->Convenio to interpret the numbers.
    if (b->LeCedenteRetorno) {
        ced->Nome = nome;
        ced->setCNPJCPF(cnpj);
        ced->Convenio = conv;
        ced->setAgencia(Campo(h, 53, 5).trimmed());
        ced->AgenciaDigito = Campo(h, 58, 1).trimmed();
        ced->setConta(Campo(h, 59, 12).trimmed());
        ced->ContaDigito = Campo(h, 71, 1).trimmed();
    }

    const int tamanhoDoBanco = fpTamanhoMaximoNossoNum;  // the width the check digit is weighed at
    // Created before the field is changed, because this method does not put the width back itself
    // at the end. Leaving 20 behind would shift the weights of later check digits and lengthen the
    // number in the bar code.
    GuardaTamanhoNossoNumero guarda(this);
    // The previous titles are dropped only here, after the header has passed its checks.
    b->ListadeBoletos().Clear();
    fpTamanhoMaximoNossoNum = 20;
    // Title of the last segment T read. It starts as null so that a segment U with no T before it
    // is skipped.
    TZUZuTitulo* t = nullptr;
    // The first and last lines are the file's header and trailer. Batch headers and trailers in
    // between fall out through the record type at position 8, since details carry "3".
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 8, 1) != QLatin1String("3"))
            continue;
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            t->SeuNumero = Campo(l, 106, 25);
            t->NumeroDocumento = Campo(l, 59, 15);
            // Set before the number is read, because CalcularTamMaximoNossoNumero looks at the
            // wallet.
            t->setCarteira(Campo(l, 58, 1));
            t->setVencimento(DataDDMMAAAA(l, 74));
            t->ValorDocumento = Valor(l, 82, 15);
            // The number without its zeros and followed by its check digit, as segment P sends
            // it, gives the title the number registered; otherwise the twenty positions hold
            // the number with zeros on the left beyond its width.
            const QString campo = ced->Convenio.size() == 6 ? Campo(l, 44, 20) : Campo(l, 38, 20);
            // "12345678906" followed by blanks has the form sent in segment P. Twenty digits
            // filled with zeros on the left do not, and neither does the lone "0" of a title sent
            // without a number.
            const bool comoP = campo.endsWith(QLatin1Char(' ')) && !campo.startsWith(QLatin1Char(' '))
                && !campo.startsWith(QLatin1Char('0'));
            const bool comDigito = comoP && !(CalcularTamMaximoNossoNumero(t->Carteira()) == 20 || ced->Convenio.size() == 7);
            // The bank's own width is in force just for this one call, because the check digit is
            // weighed at it; the working width of 20 returns before the fallback stores the
            // number. If there is no digit to expect, the short-circuit skips the call and lido is
            // false.
            fpTamanhoMaximoNossoNum = tamanhoDoBanco;
            const bool lido = comDigito && LerNossoNumeroComDigito(this, t, campo);
            fpTamanhoMaximoNossoNum = 20;
            if (!lido)
                t->setNossoNumero(NossoNumeroDoRetorno(campo, CalcularTamMaximoNossoNumero(t->Carteira())));
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            // The occurrence comes before the reasons, as the text of a reason depends on the
            // type: the same reason number reads differently for a payment and for a fee.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            LerMotivosSegmentoT(this, t, l, 222, false);
        } else if (segmento == QLatin1String("U") && t) {
            // Segment U completes the title opened by the preceding T with the amounts of the
            // payment, so the order of the lines in the file must be kept.
            LerValoresSegmentoU(t, l);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        }
    }
}

void TZUZuBancoAmazonia::LerRetorno400(QStringList& ARetorno)
{
    // The layout is chosen by the agreement configured before the file is read, not by the one in
    // the file. Even when the payee is to be taken from the header, the component needs an
    // agreement of the right length: fewer than seven characters select the older positions.
    if (Cedente()->Convenio.trimmed().size() < 7)
        LerRetorno400Convenio6(ARetorno);
    else
        LerRetorno400Convenio7(ARetorno);
}

void TZUZuBancoAmazonia::LerRetorno400Convenio6(QStringList& ARetorno)
{
    LerRetorno400Comum(ARetorno, false);
}

void TZUZuBancoAmazonia::LerRetorno400Convenio7(QStringList& ARetorno)
{
    LerRetorno400Comum(ARetorno, true);
}

void TZUZuBancoAmazonia::LerRetorno400Comum(QStringList& ARetorno, bool convenio7)
{
    // Common reader for both agreement lengths. The flag moves the positions of some fields,
    // admits a second kind of detail record and decides how strictly a reason code is read; the
    // other fields sit at the same place in both layouts.
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    // As in LerRetorno240, the guard must exist before the width is changed.
    GuardaTamanhoNossoNumero guarda(this);
    const int largura = convenio7 ? 20 : 11;
    fpTamanhoMaximoNossoNum = largura;
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    const QString agencia = Campo(h, 27, 4).trimmed();
    const QString conta = Campo(h, 32, 8).trimmed();
    // The agreement code is seven characters at 150 or six at 41. With LeCedenteRetorno it becomes
    // both CodigoCedente and Convenio, and the latter then gives the width of the numbers read
    // below.
    const QString codigo = convenio7 ? Campo(h, 150, 7) : Campo(h, 41, 6);
    b->NumeroArquivo = Inteiro(h, 101, 7);
    b->DataArquivo = DataDDMMAA(h, 95);
    // The payee data of the file are checked before the block below may overwrite the configured
    // ones; in the opposite order the file would be compared with itself.
    ValidarDadosRetorno(agencia, conta, QString(), false);
    if (b->LeCedenteRetorno) {
        ced->Nome = Campo(h, 47, 30).trimmed();
        ced->setAgencia(agencia);
        ced->AgenciaDigito = Campo(h, 31, 1);
        ced->setConta(conta);
        ced->ContaDigito = Campo(h, 40, 1);
        ced->CodigoCedente = codigo;
        ced->Convenio = codigo;
    }

    b->ListadeBoletos().Clear();
    fpTamanhoMaximoNossoNum = largura;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString tipo = Campo(l, 1, 1);
        // Type "7" counts as a detail in the seven-character layout alone; the other layout skips
        // such lines along with the remaining record types.
        if (!(tipo == QLatin1String("1") || (convenio7 && tipo == QLatin1String("7"))))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = convenio7 ? Campo(l, 39, 25) : Campo(l, 38, 25);
        t->NumeroDocumento = Campo(l, 117, 10);
        const int cod = Inteiro(l, 109, 2);
        t->OcorrenciaOriginal.LerCodigo(cod);
        // These are the codes treated as payments. The seven-character layout keeps the two
        // characters of the file, "05", while the other stores the number without its zero, "5";
        // code that compares CodigoLiquidacao has to expect both.
        if (cod == 5 || cod == 6 || cod == 7 || cod == 8 || cod == 15 || cod == 46) {
            t->CodigoLiquidacao = convenio7 ? Campo(l, 109, 2) : QString::number(cod);
            t->CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t->OcorrenciaOriginal.Tipo);
        }
        if (cod >= 2 && cod <= 10) {
            const QString motivo = convenio7 ? Campo(l, 87, 2) : Campo(l, 81, 2);
            // A reason that is not a number becomes 0 in the seven-character layout. In the other
            // layout StrToIntStrict raises EConvertError, and a blank field is enough for that,
            // which ends the reading of the file.
            const int m = convenio7 ? StrToIntDef(motivo, 0) : StrToIntStrict(motivo);
            // Code and text are appended as a pair, so the same index in both lists belongs to the
            // same reason.
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, m));
        }
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        LerValoresDetalhe400(t, l);
        t->ValorDespesaCobranca = Valor(l, 182, 7);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        // The wallet must be known before the next statement, which uses it to work out how many
        // digits the number has.
        t->setCarteira(Campo(l, 107, 2));
        t->setNossoNumero(NossoNumeroDoRetorno(convenio7 ? Campo(l, 71, 10) : Campo(l, 63, 11),
                                               CalcularTamMaximoNossoNumero(t->Carteira())));
        // Zeros here mean that nothing has been credited yet, so DataCredito keeps its initial
        // value instead of receiving a date made from zeros.
        if (Inteiro(l, 176, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 176);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoAmazonia::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // LayoutRemessa decides the table for return files as well, so it has to name the layout of
    // the file being read. With the wrong one, code 5 would turn from a payment without
    // registration into a wallet transfer.
    const bool c240Layout = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia,
                            c240Layout ? &ZUZuBancoAmazoniaCpp::Pares240() : &ZUZuBancoAmazoniaCpp::Pares400(),
                            ZUZuBancoAmazoniaCpp::ParesComuns());
}

QString TZUZuBancoAmazonia::TipoOCorrenciaToCod(TZUZuTipoOcorrencia t)
{
    // The layout's own code is asked first and the shared one fills the gaps. For
    // toRetornoLiquidado both layout functions return empty text and CodigoComum gives "06";
    // toRetornoChequePendenteCompensacao gives "50" in the 240 layout and "46" in the 400 one.
    const QString proprio = ZUZuBoleto()->LayoutRemessa == c240 ? ZUZuBancoAmazoniaCpp::Codigo240(t)
                                                                : ZUZuBancoAmazoniaCpp::Codigo400(t);
    return proprio.isEmpty() ? ZUZuBancoAmazoniaCpp::CodigoComum(t) : proprio;
}

QString TZUZuBancoAmazonia::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia t)
{
    // The text is found through the code, in the Banco do Brasil tables. Types that share a code
    // therefore share a description: both "por conta" and "saldo restante" use "08" in the 400
    // layout. A type without a code of its own gets the text of code 2.
    const int cod = TipoOCorrenciaToCod(t).toInt();
    const auto& textos = ZUZuBoleto()->LayoutRemessa == c240 ? ZUZuBancoBrasilTextos::Textos240()
                                                             : ZUZuBancoBrasilTextos::Textos400();
    const auto it = textos.find(cod);
    // A code without a text gives an empty description instead of an error.
    return it == textos.end() ? QString() : it->second;
}

QString TZUZuBancoAmazonia::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    // The occurrence type picks the table before the reason number is looked up, because numbers
    // repeat with other meanings: 1 is "Liquidação normal" for a payment, "Tarifa de Extrato de
    // Posição" for a fee debit and "Identificação inválida" for a refused command.
    if (t == toRetornoBaixado || t == toRetornoBaixaSolicitada || t == toRetornoDebitoEmConta) {
        // Reason 15 is answered before the table because its text depends on the layout. The table
        // is static and built once, so an entry chosen by layout would stay fixed at whichever
        // layout was in use on the first call.
        if (CodMotivo == 15)
            return ZUZuBoleto()->LayoutRemessa == c240 ? QStringLiteral("15-Título Excluído")
                                                       : QStringLiteral("15-Protestado");
        static const Motivos m = {
            {0, QStringLiteral("00-Solicitada pelo cliente")}, {14, QStringLiteral("14-Protestado")},
            {18, QStringLiteral("18-Por alteração de carteira")}, {19, QStringLiteral("19-Débito automático")},
            {31, QStringLiteral("31-Liquidado anteriormente")}, {32, QStringLiteral("32-Habilitado em processo")},
            {33, QStringLiteral("33-Incobrável por nosso intermédio")},
            {34, QStringLiteral("34-Transferido para créditos em liquidação")},
            {46, QStringLiteral("46-Por alteração da variação")}, {47, QStringLiteral("47-Por alteração da variação")},
            {51, QStringLiteral("51-Acerto")}, {90, QStringLiteral("90-Baixa automática")}};
        return TextoDoMotivo(&m, CodMotivo);
    }
    // Payment reasons are shared by the types listed here. A payment type left out of this
    // condition does not reach the table and ends with the empty text at the bottom.
    if (t == toRetornoLiquidado || t == toRetornoLiquidadoAposBaixaOuNaoRegistro || t == toRetornoLiquidadoEmCartorio
        || t == toRetornoLiquidadoPorConta || t == toRetornoLiquidadoSemRegistro || t == toRetornoTituloPagoEmCheque) {
        static const Motivos m = {
            {1, QStringLiteral("01-Liquidação normal")}, {2, QStringLiteral("02-Liquidação parcial")},
            {3, QStringLiteral("03-Liquidação por saldo")}, {4, QStringLiteral("04-Liquidação com cheque a compensar")},
            {5, QStringLiteral("05-Liquidação de título sem registro (carteira 7 tipo 4)")},
            {7, QStringLiteral("07-Liquidação na apresentação")}, {9, QStringLiteral("09-Liquidação em cartório")}};
        return TextoDoMotivo(&m, CodMotivo);
    }
    if (t == toRetornoRegistroConfirmado) {
        static const Motivos m = {
            {0, QStringLiteral("00-Por meio magnético")}, {11, QStringLiteral("11-Por via convencional")},
            {16, QStringLiteral("16-Por alteração do código do cedente")},
            {17, QStringLiteral("17-Por alteração da variação")}, {18, QStringLiteral("18-Por alteração de carteira")}};
        return TextoDoMotivo(&m, CodMotivo);
    }
    if (t == toRetornoTipoCobrancaAlterado) {
        static const Motivos m = {
            {0, QStringLiteral("00-Transferência de título de cobrança simples para descontada ou vice-versa")},
            {52, QStringLiteral("52-Reembolso de título vendor ou descontado")}};
        return TextoDoMotivo(&m, CodMotivo);
    }
    // Here the reason tells which fee or cost was debited, not why something was refused.
    if (t == toRetornoDebitoTarifas) {
        static const Motivos m = {
            {1, QStringLiteral("01-Tarifa de Extrato de Posição")},
            {2, QStringLiteral("02-Tarifa de Manutenção de Título Vencido")},
            {3, QStringLiteral("03-Tarifa de Sustação")}, {4, QStringLiteral("04-Tarifa de Protesto")},
            {5, QStringLiteral("05-Tarifa de Outras Instruções")}, {6, QStringLiteral("06-Tarifa de Outras Ocorrências")},
            {7, QStringLiteral("07-Tarifa de Envio de Duplicata ao Sacado")}, {8, QStringLiteral("08-Custas de Protesto")},
            {9, QStringLiteral("09-Custas de Sustação de Protesto")},
            {10, QStringLiteral("10-Custas de Cartório Distribuidor")}, {11, QStringLiteral("11-Custas de Edital")},
            {12, QStringLiteral("12-Tarifa Sobre Devolução de Título Vencido")},
            {13, QStringLiteral("13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação")},
            {14, QStringLiteral("14-Tarifa Sobre Reapresentação Automática")},
            {15, QStringLiteral("15-Tarifa Sobre Rateio de Crédito")},
            {16, QStringLiteral("16-Tarifa Sobre Informações Via Fax")},
            {17, QStringLiteral("17-Tarifa Sobre Prorrogação de Vencimento")},
            {18, QStringLiteral("18-Tarifa Sobre Alteração de Abatimento/Desconto")},
            {19, QStringLiteral("19-Tarifa Sobre Arquivo mensal (Em Ser)")},
            {20, QStringLiteral("20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco")}};
        return TextoDoMotivo(&m, CodMotivo);
    }
    if (t == toRetornoComandoRecusado)
        return TextoDoMotivo(&ZUZuBancoAmazoniaCpp::MotivosComandoRecusado(), CodMotivo);
    // Types without a reason table give an empty text; the caller still keeps the code itself.
    return QString();
}
