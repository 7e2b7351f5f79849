/*
 * Builds the CNAB 240 and CNAB 400 remittances of bank 085, reads the return files of both
 * layouts, and assembles the nosso número, its check digit and the bar code.
 * MontarNossoNumeroCompleto joins the account and the title's sequence for the check digit, the
 * slip and both detail records; LerNossoNumeroRetorno takes them apart again. In CNAB 240 the
 * header zeroes the batch counters, the titles advance them and the trailer writes them, so the
 * three must run in that order for one file. In CNAB 400 the record numbers come from the size of
 * the list instead. Occurrence codes are looked up in a table chosen by the LayoutRemessa of the
 * boleto component plus one shared by both layouts.
 */
#include "bankslips/banks/ZUZuBancoCecred.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoCecredCpp {

// Return codes that have this meaning only in CNAB 240. A code belongs either here or in
// ParesComuns, not in both, and its text goes under the same number in Textos240; a new code needs
// the two entries, or the type would be found without its description.
const TabelaOcorrencias& Pares240()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference or its address. The other tables here work the same way.
    static const TabelaOcorrencias v = {
        {3, toRetornoRegistroRecusado},
        {4, toRetornoTransferenciaCarteiraEntrada},
        {5, toRetornoTransferenciaCarteiraBaixa},
        {7, toRetornoRecebimentoInstrucaoConcederDesconto},
        {8, toRetornoRecebimentoInstrucaoCancelarDesconto},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {24, toRetornoRetiradoDeCartorio},
        {25, toRetornoBaixaPorProtesto},
        {26, toRetornoInstrucaoRejeitada},
        {27, toRetornoAlteracaoUsoCedente},
        {28, toRetornoDebitoTarifas},
        {30, toRetornoAlteracaoOutrosDadosRejeitada},
        {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado},
        {46, toRetornoProtestoOuSustacaoEstornado},
    };
    return v;
}

// The CNAB 400 counterpart of Pares240. The same number can mean something else here: 7 is a
// partial payment in this layout and the confirmation of a discount in the other. The same type
// can also have another number: the change of the payer's name is 21 here and 42 in CNAB 240.
const TabelaOcorrencias& Pares400()
{
    static const TabelaOcorrencias v = {
        {3, toRetornoComandoRecusado},
        {7, toRetornoLiquidadoPorConta},
        {8, toRetornoLiquidadoSaldoRestante},
        {10, toRetornoBaixaSolicitada},
        {15, toRetornoLiquidadoEmCartorio},
        {16, toRetornoConfirmacaoAlteracaoJurosMora},
        {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado},
        {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado},
        {24, toRetornoProtestoSustado},
        {25, toRetornoJurosDispensados},
        {26, toRetornoAlteracaoSeuNumero},
        {28, toRetornoManutencaoTituloVencido},
        {31, toRetornoDescontoConcedido},
        {96, toRetornoDespesasProtesto},
        {97, toRetornoDespesasSustacaoProtesto},
        {98, toRetornoDebitoCustasAntecipadas},
    };
    return v;
}

// Codes with one meaning in both layouts. Before giving one of them a separate meaning in a
// layout, take it out of this table and put it in both Pares240 and Pares400, so that the lookup
// never finds two answers for one number.
const TabelaOcorrencias& ParesComuns()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado},
        {6, toRetornoLiquidado},
        {9, toRetornoBaixado},
        {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {23, toRetornoEncaminhadoACartorio},
    };
    return v;
}

// The keys are the same as in Pares240, and each text repeats its code at the front because the
// description is shown without the number beside it.
const TabelaTextos& Textos240()
{
    static const TabelaTextos m = {
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {4, QStringLiteral("04-Transferência de Carteira/Entrada")},
        {5, QStringLiteral("05-Transferência de Carteira/Baixa")},
        {7, QStringLiteral("07-Confirmação do Recebimento da Instrução de Desconto")},
        {8, QStringLiteral("08-Confirmação do Recebimento do Cancelamento do Desconto")},
        {20, QStringLiteral("20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto")},
        {24, QStringLiteral("24-Retirada de Cartório e Manutenção em Carteira")},
        {25, QStringLiteral("25-Protestado e Baixado")},
        {26, QStringLiteral("26-Instrução Rejeitada")},
        {27, QStringLiteral("27-Confirmação do Pedido de Alteração de Outros Dados")},
        {28, QStringLiteral("28-Débito de Tarifas/Custas")},
        {30, QStringLiteral("30-Alteração de Dados Rejeitada")},
        {42, QStringLiteral("42-Confirmação da Alteração dos dados do Sacado")},
        {46, QStringLiteral("46-Instrução para Cancelar Protesto Confirmada")},
    };
    return m;
}

// The keys are the same as in Pares400.
const TabelaTextos& Textos400()
{
    static const TabelaTextos m = {
        {3, QStringLiteral("03-Comando Recusado")},
        {7, QStringLiteral("07-Liquidação por Conta")},
        {8, QStringLiteral("08-Liquidação por Saldo")},
        {10, QStringLiteral("10-Baixa Solicitada")},
        {15, QStringLiteral("15-Liquidação em Cartório")},
        {16, QStringLiteral("16-Confirmação de Alteração de Juros de Mora")},
        {21, QStringLiteral("21-Alteração do Nome do Sacado")},
        {22, QStringLiteral("22-Alteração do Endereço do Sacado")},
        {24, QStringLiteral("24-Sustar Protesto")},
        {25, QStringLiteral("25-Dispensar Juros")},
        {26, QStringLiteral("26-Alteração do Número do Título dado pelo Cedente")},
        {28, QStringLiteral("28-Manutenção de titulo Vencido")},
        {31, QStringLiteral("31-Conceder Desconto")},
        {96, QStringLiteral("96-Despesas de Protesto")},
        {97, QStringLiteral("97-Despesas de Sustação de Protesto")},
        {98, QStringLiteral("98-Débito de Custas Antecipadas")},
    };
    return m;
}

// The keys are the same as in ParesComuns, and the lookup uses this table whichever layout is in
// force.
const TabelaTextos& TextosComuns()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Confirmação de Entrada de Título")},
        {6, QStringLiteral("06-Liquidação Normal")},
        {9, QStringLiteral("09-Baixa de Título")},
        {11, QStringLiteral("11-Titulos em Ser")},
        {12, QStringLiteral("12-Abatimento Concedido")},
        {13, QStringLiteral("13-Abatimento Cancelado")},
        {14, QStringLiteral("14-Alteração de Vencimento do Titulo")},
        {17, QStringLiteral("17–Liquidação após Baixa ou Liquidação de Título não Registrado")},
        {19, QStringLiteral("19-Confirmação de Recebimento de Instruções para Protesto")},
        {23, QStringLiteral("23-Indicação de Encaminhamento a Cartório")},
    };
    return m;
}

// Reasons for a refused command. CodMotivoRejeicaoToDescricao consults this table only for
// toRetornoComandoRecusado, since the same numbers mean other things under other occurrences: 9 is
// an invalid due date here, but a payment at the notary's office when the title was paid.
const Motivos& MotivosComandoRecusado()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Identificação inválida")},
        {4, QStringLiteral("04-Valor do desconto inválido")},
        {5, QStringLiteral("05-Espécie de título inválida para carteira")},
        {8, QStringLiteral("08-Valor do título/apólice inválido")},
        {9, QStringLiteral("09-Data de vencimento inválida")},
        {18, QStringLiteral("18-Endereço do sacado não localizado ou incompleto")},
        {24, QStringLiteral("24-Valor do abatimento inválido")},
        {27, QStringLiteral("27-Nome do sacado/cedente inválido ou não informado")},
        {28, QStringLiteral("28-Data do novo vencimento inválida")},
        {30, QStringLiteral("30-Registro de título já liquidado")},
        {36, QStringLiteral("36-Dias para fichamento de protesto inválido")},
        {37, QStringLiteral("37-Data de emissão do título inválida")},
        {38, QStringLiteral("38-Data do vencimento anterior a data da emissão do título")},
        {39, QStringLiteral("39-Comando de alteração indevido para a carteira")},
        {41, QStringLiteral("41-Abatimento não permitido")},
        {42, QStringLiteral("42-CEP/UF inválido/não compatíveis (ECT)")},
        {52, QStringLiteral("52-Abatimento igual ou maior que o valor do título")},
        {68, QStringLiteral("68-Código/Data/Percentual de multa inválido")},
        {69, QStringLiteral("69-Valor/Percentual de juros inválido")},
        {80, QStringLiteral("80-Nosso número inválido")},
        {81, QStringLiteral("81-Data para concessão do desconto inválida")},
        {82, QStringLiteral("82-CEP do sacado inválido")},
        {84, QStringLiteral("84-Título não localizado na existencia")},
        {99, QStringLiteral("99-Outros motivos")},
    };
    return m;
}

// Instruction code for segments P, Q and R. The numbers differ from those of Ocorrencia400:
// cancelling a discount is 08 here and 32 there, and changing the payer's name or address is 31
// here and 12 there, where 31 stands for other occurrences. The two switches must therefore be
// kept apart.
QString Movimento240(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("11");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    case toRemessaNegativacaoSerasa: return QStringLiteral("93");
    case toRemessaExcluirNegativacaoSerasa: return QStringLiteral("94");
    // Covers the plain registration and also any type without a case above, so "01" alone does not
    // tell the two apart. The caller hands the result to RecusarOcorrenciaSemCodigo together with
    // the title for that reason.
    default: return QStringLiteral("01");
    }
}

// Occurrence code of the CNAB 400 detail. Both ways of cancelling a protest share code 10, so
// CodOcorrenciaToTipoRemessa can give back only one of them. Code 11, which cancels a protest in
// CNAB 240, waives interest here.
QString Ocorrencia400(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaCancelarDesconto: return QStringLiteral("32");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa:
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    default: return QStringLiteral("01");
    }
}

// A number of the payee or the title that must have digits to be written.
int64_t Digitos(const QString& texto, int largura, const QString& descricao, const QString& nomeBanco)
{
    // Looks at the digits and not at the whole text, so "1.234-5" passes while an empty text or
    // "-" is refused. Without this test a missing account or number could be taken for zero and
    // end up in a file as a valid-looking nosso número. The width is left to NumeroSemPerda.
    if (OnlyNumber(texto).isEmpty())
        RaiseBoleto(QStringLiteral("%1 \"%2\" não é um número válido para o %3.").arg(descricao, texto, nomeBanco));
    return NumeroSemPerda(texto, largura, descricao, nomeBanco);
}

}  // namespace ZUZuBancoCecredCpp

TZUZuBancoCecred::TZUZuBancoCecred(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // The number is kept as an integer and gets its leading zero where it is written: 85 becomes
    // 085 in a field of three positions.
    fpNumero = 85;
    fpDigito = 1;
    fpNome = QStringLiteral("Banco Cecred");
    // The complete number: 8 positions for the account with its digit and 9 for the sequence. The
    // return readers change this length while they work, and their guard puts it back.
    fpTamanhoMaximoNossoNum = 17;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 8;
    // Also the width to which MontarCodigoBarras completes the wallet, so changing it changes the
    // length of the free field.
    fpTamanhoCarteira = 2;
}

// The length is fixed and the arguments play no part in it. The account is demanded this early
// because it forms the first 8 of the 17 digits, so no nosso número can be built without it.
int TZUZuBancoCecred::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&)
{
    if (Cedente()->Conta().trimmed().isEmpty())
        RaiseBoleto(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

// The account and its digit are joined before the punctuation is dropped, then zero-filled to 8,
// and the sequence to 9. Account "1234567", digit "8" and number "15" give "12345678" and
// "000000015", that is "12345678000000015". A part without digits or wider than its field raises
// an error, so callers always get 17 characters.
QString TZUZuBancoCecred::MontarNossoNumeroCompleto(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    const int64_t conta = ZUZuBancoCecredCpp::Digitos(ced->Conta() + ced->ContaDigito, 8,
                                                      QStringLiteral("A conta com o dígito"), fpNome);
    const int64_t sequencia = ZUZuBancoCecredCpp::Digitos(t->NossoNumero(), 9, QStringLiteral("O nosso número"), fpNome);
    return ZeroFill(conta, 8) + ZeroFill(sequencia, 9);
}

// Undoes MontarNossoNumeroCompleto, so that a title read from a return carries the same short
// sequence as the title that was sent. The account prefix is removed only when it is the payee's
// own; any other content goes to the general rule of NossoNumeroDoRetorno.
void TZUZuBancoCecred::LerNossoNumeroRetorno(TZUZuTitulo* t, const QString& campo)
{
    TZUZuCedente* ced = Cedente();
    // The seventeen digits, left-aligned as the remittance writes them or zero-filled on the left.
    QString texto = campo.trimmed();
    // A field with letters or punctuation is neither shortened nor split. An empty field counts as
    // digits here, but fails the length test further down.
    const bool digitos = OnlyNumber(texto) == texto;
    // Stops at 17 characters, not at the first digit other than zero, because the account itself
    // may begin with zeros. "00001234567000000015" loses three zeros and becomes
    // "01234567000000015", whose first 8 digits are still the zero-filled account "01234567".
    while (digitos && texto.size() > 17 && texto.startsWith(QLatin1Char('0')))
        texto.remove(0, 1);
    bool ok = false;
    const qlonglong conta = OnlyNumber(ced->Conta() + ced->ContaDigito).toLongLong(&ok);
    // All conditions must hold: the account is numeric and fits in 8 digits, and the text has
    // exactly 17 digits that start with that account. For account 12345678, "12345678000000015"
    // gives "000000015". In any other case the field is passed on as it came, not in its shortened
    // form.
    const bool comoARemessa = ok && digitos && QString::number(conta).size() <= 8 && texto.size() == 17
        && texto.left(8) == ZeroFill(int64_t(conta), 8);
    t->setNossoNumero(comoARemessa ? texto.mid(8) : NossoNumeroDoRetorno(campo, 17));
}

// Modulo 11 with the weights 9 down to 2 from the rightmost digit, repeating: the
// remainder itself, "1" for a remainder of 10.
QString TZUZuBancoCecred::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // The standard settings come first and the two weights replace theirs afterwards; in the
    // opposite order the standard ones could overwrite them.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 9;
    fpModulo.MultiplicadorFinal = 2;
    fpModulo.Documento = MontarNossoNumeroCompleto(t);
    fpModulo.Calcular();
    // Taken from the weighted sum and not from a digit worked out by the module, since the rule
    // here is the plain remainder. For 12345678000000003 the sum is 239 and the remainder 8, which
    // is the digit. For 12345678000000002 the sum is 230 and the remainder 10, so the digit is
    // "1".
    const int r = fpModulo.SomaDigitos % 11;
    return r == 10 ? QStringLiteral("1") : QString::number(r);
}

QString TZUZuBancoCecred::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return MontarNossoNumeroCompleto(t);
}

// Agency "0101" with digit "5" and account "1234567" with digit "8" print as "0101-5/01234567-8".
// The account must be a plain number here: punctuation inside it makes the conversion fail, and
// zeros are printed.
QString TZUZuBancoCecred::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* ced = Cedente();
    bool ok = false;
    const qlonglong conta = ced->Conta().trimmed().toLongLong(&ok);
    return ced->Agencia() + QLatin1Char('-') + ced->AgenciaDigito + QLatin1Char('/') + ZeroFill(ok ? conta : 0, 8)
        + QLatin1Char('-') + ced->ContaDigito;
}

// The free field: convênio (6), account with its digit (8), sequence (9) and wallet
// (2, a single character zero-filled on the right); a number with more digits than its field is refused.
QString TZUZuBancoCecred::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    // The values are converted to numbers before being zero-filled, so punctuation typed in the
    // payee's data does not reach the bar code.
    const int64_t convenio = NumeroSemPerda(ced->Convenio, 6, QStringLiteral("O convênio"), fpNome);
    const int64_t conta = NumeroSemPerda(ced->Conta() + ced->ContaDigito, 8, QStringLiteral("A conta com o dígito"), fpNome);
    const int64_t sequencia = NumeroSemPerda(t->NossoNumero(), 9, QStringLiteral("O nosso número"), fpNome);
    // A two-character wallet as it is stored ("01" stays "01"); only a one-character
    // wallet is completed with a zero on the right ("1" gives "10").
    const QString carteira = t->Carteira().trimmed();
    // The widths add up to the 25 positions of the free field: 6 + 8 + 9 + 2. Convênio 123456,
    // account with digit 12345678, number 15 and wallet "1" give "1234561234567800000001510". The
    // complete nosso número sits in the middle, in positions 7 to 23.
    const QString livre = ZeroFill(convenio, 6) + ZeroFill(conta, 8) + ZeroFill(sequencia, 9)
        + ZerosADireita(carteira, fpTamanhoCarteira);
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoCecred::GerarRegistroHeader240(int NumeroRemessa)
{
    TZUZuCedente* ced = Cedente();
    // Starts a new batch. The counters live in the object between calls, so without this reset a
    // second file would continue the record numbers and the total of the first.
    fCountRegR = 0;
    fValorTotalDocs = Money();
    fRegistrosLote = 0;
    const QString insc = ced->TipoInscricao() == pJuridica ? QStringLiteral("2") : QStringLiteral("1");
    // Read once, so that the dates of the file header and of the batch header agree even when the
    // file is generated around midnight.
    const QDateTime agora = Clock::Now();

    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, OnlyNumber(ced->CNPJCPF())).text(33, 20, ced->Convenio)
        .number(53, 5, OnlyNumber(ced->Agencia())).text(58, 1, ZerosADireita(ced->AgenciaDigito, 1))
        .number(59, 12, OnlyNumber(ced->Conta())).text(71, 1, ZerosADireita(ced->ContaDigito, 1)).blanks(72, 1)
        .text(73, 30, RemoveAccents(ced->Nome).toUpper()).text(103, 30, QStringLiteral("CEDRED")).blanks(133, 10)
        .literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("087")).literal(167, QStringLiteral("00000")).blanks(172, 20).blanks(192, 20)
        .blanks(212, 29);

    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2)
        .literal(14, QStringLiteral("045")).blanks(17, 1).literal(18, insc)
        .number(19, 15, OnlyNumber(ced->CNPJCPF())).text(34, 20, ced->Convenio)
        .number(54, 5, OnlyNumber(ced->Agencia())).text(59, 1, ZerosADireita(ced->AgenciaDigito, 1))
        .number(60, 12, OnlyNumber(ced->Conta())).text(72, 1, ZerosADireita(ced->ContaDigito, 1)).blanks(73, 1)
        .text(74, 30, ced->Nome).blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
    // Both headers are returned as one text, with a single line break between them. The trailer
    // depends on this: it takes the list to hold one entry for the headers and one for each title.
    return a.toString() + CRLF + l.toString();
}

// Returns the records of one title as one text: segments P and Q, and R when there is interest or
// a fine. It also changes state: the title's EspecieDoc is replaced by its file code, and the
// counters and the total of the batch move forward for the next title and the trailer.
QString TZUZuBancoCecred::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    const QString mov = ZUZuBancoCecredCpp::Movimento240(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    // Built before the title or the counters are touched, so an invalid account or number raises
    // its error while the batch is still as the previous title left it.
    const QString nosso = MontarNossoNumeroCompleto(t);
    // A title already written keeps its code "02" when it is written again.
    t->EspecieDoc = (t->EspecieDoc == QLatin1String("DM") || t->EspecieDoc == QLatin1String("02"))
        ? QStringLiteral("02") : QStringLiteral("04");

    QString carac;
    switch (t->CaracTitulo) {
    case tcVinculada: carac = QStringLiteral("2"); break;
    case tcCaucionada: carac = QStringLiteral("3"); break;
    case tcDescontada: carac = QStringLiteral("4"); break;
    default: carac = QStringLiteral("1"); break;
    }
    QString emissao;
    switch (ced->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("22"); break;
    case tbBancoEmite: emissao = QStringLiteral("11"); break;
    case tbBancoReemite: emissao = QStringLiteral("41"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    }
    // "3" remains for any kind of interest other than an amount per day or a monthly rate.
    QString codJuros = QStringLiteral("3");
    if (t->CodigoMoraJuros == cjValorDia)
        codJuros = QStringLiteral("1");
    else if (t->CodigoMoraJuros == cjTaxaMensal)
        codJuros = QStringLiteral("2");
    // A discount the title gives is a fixed amount until its date, as the slip prints it.
    const QString codDesconto = t->CodigoDesconto == cdValorFixo || TipoDoDesconto(t) != tdNaoConcederDesconto
        ? QStringLiteral("1")
        : QStringLiteral("0");
    // "3" remains when the title asks for neither protest nor credit listing. Protest in calendar
    // days and in working days share code "1".
    QString codProtesto = QStringLiteral("3");
    const TZUZuCodigoNegativacao negativacao = NegativacaoDoTitulo(t);
    if (negativacao == cnProtestarCorrido || negativacao == cnProtestarUteis)
        codProtesto = QStringLiteral("1");
    else if (negativacao == cnNegativar)
        codProtesto = QStringLiteral("2");
    // Counted from the dates alone, whatever code was chosen above. A due date on the 10th and a
    // protest date on the 15th give 5. A missing date, or a protest date not later than the due
    // date, leaves zero.
    int64_t diasProtesto = 0;
    if (t->DataProtesto().isValid() && t->Vencimento().isValid() && t->DataProtesto() > t->Vencimento())
        diasProtesto = DiasEntre(t->Vencimento(), t->DataProtesto());
    // These two flags keep date and amount together: without a positive amount both fields are
    // written empty, so the file never carries a date for interest or a discount that does not
    // exist.
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);

    // The record number is taken from the counter without advancing it: P uses the next number and
    // Q the one after. SeuNumero goes into the 25 positions from which LerRetorno240 later reads
    // it back, which lets the payee match a returned title with its own.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, fRegistrosLote + 1).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, mov)
        .number(18, 5, ced->Agencia()).text(23, 1, ZerosADireita(ced->AgenciaDigito, 1))
        .number(24, 12, ced->Conta()).text(36, 1, ZerosADireita(ced->ContaDigito, 1)).blanks(37, 1)
        .text(38, 20, nosso).literal(58, carac).literal(59, QStringLiteral("11")).literal(61, emissao)
        .text(63, 15, t->NumeroDocumento).date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).literal(101, QStringLiteral("00000 ")).text(107, 2, t->EspecieDoc)
        .text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).literal(118, codJuros)
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0)
        .text(142, 1, codDesconto)
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, t->SeuNumero).literal(221, codProtesto)
        .number(222, 2, diasProtesto).literal(224, QStringLiteral("2")).blanks(225, 3)
        .literal(228, QStringLiteral("09")).zeros(230, 10).blanks(240, 1);

    // The instruction code and the batch number repeat those of segment P, as both segments
    // describe the same instruction for the same title.
    const TZUZuSacado& s = t->Sacado;
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, fRegistrosLote + 2).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, mov)
        .text(18, 1, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .number(19, 15, OnlyNumber(s.CNPJCPF)).text(34, 40, s.NomeSacado)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 8, OnlyNumber(s.CEP)).text(137, 15, s.Cidade).text(152, 2, s.UF)
        .literal(154, QStringLiteral("0")).zeros(155, 15).blanks(170, 40).literal(210, QStringLiteral("000"))
        .blanks(213, 20).blanks(233, 8);

    // Advanced after P and Q took their numbers and before R asks for its own. A first title with
    // a fine uses 1, 2 and 3, and the next title starts at 4. Adding another segment means
    // counting it here as well, or the numbers and the trailer's total would disagree with the
    // lines.
    fRegistrosLote += 2;
    fValorTotalDocs += t->ValorDocumento;
    QString texto = p.toString() + CRLF + q.toString();

    // Segment R carries the interest and the fine: a title with a fine has it even
    // when its interest is exempt.
    const bool multa = t->PercentualMulta > 0;
    if (t->CodigoMoraJuros != cjIsento || multa) {
        // Gives the fine either as an amount or as a percentage; the code in position 66 says
        // which one the number in position 75 is. When the segment exists only because of the
        // interest, the date of the fine is left out.
        const MultaComCodigo valorMulta = MultaPorCodigo(t);
        FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
        r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
            .number(9, 5, fRegistrosLote + 1).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, mov)
            .literal(18, QStringLiteral("0")).zeros(19, 8).zeros(27, 15).literal(42, QStringLiteral("0"))
            .zeros(43, 8).zeros(51, 15)
            .literal(66, valorMulta.valor ? QStringLiteral("1") : QStringLiteral("2"))
            .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy")).number(75, 15, valorMulta.numero)
            .blanks(90, 10).blanks(100, 40).blanks(140, 40).blanks(180, 20).zeros(200, 8)
            .literal(208, QStringLiteral("000")).literal(211, QStringLiteral("00000")).blanks(216, 1).zeros(217, 12)
            .blanks(229, 2).literal(231, QStringLiteral("0")).blanks(232, 9);
        texto += CRLF + r.toString();
        ++fRegistrosLote;
        ++fCountRegR;
    }
    return texto;
}

// The counts are of the records written: the batch has its header, the segments and
// its trailer; the file adds its own header and trailer.
QString TZUZuBancoCecred::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // The first entry holds the headers and each later one a whole title, however many segments it
    // has. This must therefore run after the last title is in the list and before the trailer
    // itself is added.
    const int titulos = int(ARemessa.size()) - 1;
    // Adds the header and trailer of the batch to the segments. Two titles, one of them with
    // segment R, make 5 segments and 7 batch records; the file trailer adds its own two and writes
    // 9.
    const int registrosLote = fRegistrosLote + 2;
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, registrosLote).number(24, 6, titulos).number(30, 17, Centavos(fValorTotalDocs))
        .zeros(47, 6).zeros(53, 17).zeros(70, 6).zeros(76, 17).zeros(93, 6).zeros(99, 17).blanks(116, 8)
        .blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, registrosLote + 2).zeros(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoCecred::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* ced = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // The agency, the account and the convênio pass through NumeroSemPerda first, so a value too
    // long for its field is refused with the name of the field instead of losing digits. The
    // return reader expects the agency and the account in these same positions.
    h.literal(1, QStringLiteral("01REMESSA01COBRANCA")).blanks(20, 7)
        .number(27, 4, NumeroSemPerda(ced->Agencia(), 4, QStringLiteral("A agência"), fpNome))
        .text(31, 1, ced->AgenciaDigito).number(32, 8, NumeroSemPerda(ced->Conta(), 8, QStringLiteral("A conta"), fpNome))
        .text(40, 1, ced->ContaDigito).zeros(41, 6).text(47, 30, ced->Nome).text(77, 18, QStringLiteral("085CECRED"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).number(101, 7, NumeroRemessa).blanks(108, 22)
        .number(130, 7, NumeroSemPerda(ced->Convenio, 7, QStringLiteral("O convênio"), fpNome)).blanks(137, 258)
        .literal(395, QStringLiteral("000001"));
    // Added to the list here, unlike the CNAB 240 header, which is returned as text. The header
    // has the fixed number 1, so the list must be empty at this point for the following numbers to
    // be right.
    AdicionarRegistro(ARemessa, h.toString());
}

// Adds the detail record of one title and, when there is a fine, a second record right after it.
// All checks run before the list is changed, so a refused title leaves no partial lines in it.
void TZUZuBancoCecred::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    TZUZuCedente* ced = Cedente();
    const int carteira = StrToIntStrict(t->Carteira());
    // The number of records already written. With the header alone it is 1, so the detail gets
    // number 2 and its fine record number 3. The next title counts from the list again, so the
    // sequence stays continuous only as long as the list has one entry for each line.
    const int antes = int(ARemessa.size());
    const QString ocorrencia = ZUZuBancoCecredCpp::Ocorrencia400(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(ocorrencia, t, 400, fpNome);

    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("LC"), QStringLiteral("08")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("ND"), QStringLiteral("13")}};
    const auto esp = especies.find(t->EspecieDoc);
    // A kind of document not in the table is written as "00" and does not stop the file.
    const QString especie = esp == especies.end() ? QStringLiteral("00") : esp->second;

    // Five blanks fill the whole field. Only wallets 11 and 17 replace them, and then only for the
    // three kinds of title tested below.
    QString variacao = QStringLiteral("     ");
    if (carteira == 11 || carteira == 17) {
        if (t->CaracTitulo == tcVinculada)
            variacao = QStringLiteral("02VIN");
        else if (t->CaracTitulo == tcDescontada)
            variacao = QStringLiteral("04DSC");
        else if (t->CaracTitulo == tcVendor)
            variacao = QStringLiteral("08VDR");
    }

    // Stays at zeros, with the days blank, for occurrences that carry no instruction and for a
    // registration without a protest date after the due date.
    QString instrucao = QStringLiteral("0000");
    QString dias;
    // Protest days go with a registration or with a protest order. For a due date on the 1st and a
    // protest date on the 16th, the instruction is "0006" and the days are "15".
    if ((ocorrencia == QLatin1String("01") || ocorrencia == QLatin1String("09")) && t->DataProtesto().isValid()
        && t->Vencimento().isValid() && t->DataProtesto() > t->Vencimento()) {
        const int64_t d = DiasEntre(t->Vencimento(), t->DataProtesto());
        // The field for the days has two positions. A longer term is refused, because cutting 120
        // to two digits would order the protest on a different day from the one agreed.
        if (d > 99)
            RaiseBoleto(QStringLiteral("O prazo de protesto de %1 dias não cabe no arquivo do %2 (máximo de 99 dias).")
                            .arg(d).arg(fpNome));
        instrucao = QStringLiteral("0006");
        dias = QString::number(d);
    } else if (ocorrencia == QLatin1String("02")) {
        instrucao = QStringLiteral("0044");
    }

    const TZUZuSacado& s = t->Sacado;
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // The 17 digits of the nosso número start at position 64, where LerRetorno400 also reads them,
    // and SeuNumero at 39 works the same way. Of the title's messages only the first is written,
    // in 40 positions.
    d.literal(1, QStringLiteral("7"))
        .text(2, 2, ced->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, OnlyNumber(ced->CNPJCPF()))
        .number(18, 4, NumeroSemPerda(ced->Agencia(), 4, QStringLiteral("A agência"), fpNome))
        .text(22, 1, ced->AgenciaDigito).number(23, 8, NumeroSemPerda(ced->Conta(), 8, QStringLiteral("A conta"), fpNome))
        .text(31, 1, ced->ContaDigito).number(32, 7, OnlyNumber(ced->Convenio)).text(39, 25, t->SeuNumero)
        .number(64, 17, MontarNossoNumeroCompleto(t)).literal(81, QStringLiteral("0000")).blanks(85, 3).blanks(88, 1)
        .blanks(89, 3).number(92, 3, NumeroSemPerda(ced->Modalidade.trimmed(), 3, QStringLiteral("A modalidade"), fpNome))
        .zeros(95, 7).text(102, 5, variacao).text(107, 2, t->Carteira()).literal(109, ocorrencia)
        .text(111, 10, t->NumeroDocumento).date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("085"))
        .literal(143, QStringLiteral("0000")).blanks(147, 1).literal(148, especie)
        .text(150, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).literal(157, instrucao)
        .number(161, 13, Centavos(t->ValorMoraJuros))
        // The discount is given until its own date, as the slip prints it.
        .date(174, 6, Positivo(t->ValorDesconto) ? t->DataDesconto : QDate(), QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto))
        .zeros(193, 13).number(206, 13, Centavos(t->ValorAbatimento)).text(219, 2, TipoPessoa(s.Pessoa, "01", "02", "00"))
        .number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 37, s.NomeSacado).blanks(272, 3)
        .text(275, 40, s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed())
        .text(315, 12, s.Bairro.trimmed()).textRight(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade.trimmed())
        .text(350, 2, s.UF).text(352, 40, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first())
        .textRight(392, 2, dias).blanks(394, 1).number(395, 6, antes + 1);
    QString texto = d.toString();

    if (t->PercentualMulta > 0) {
        // This record has room only for a percentage, so a fine given as an amount must be stopped
        // here and not written as if it were a rate. The percentage goes in hundredths: 2% is
        // written as 200, zero-filled to 12 positions.
        ExigirMultaPercentual(t, 400, fpNome);
        FixedRecord m = RegistroCnab(400, QStringLiteral("Registro de multa"));
        m.literal(1, QStringLiteral("5")).literal(2, QStringLiteral("99")).literal(4, QStringLiteral("2"))
            .date(5, 6, t->DataMulta, QStringLiteral("ddMMyy")).number(11, 12, Centesimos(t->PercentualMulta))
            .blanks(23, 372).number(395, 6, antes + 2);
        texto += CRLF + m.toString();
    }
    // The detail and its fine record go in together, joined by a line break, so no other title can
    // come between them.
    AdicionarRegistro(ARemessa, texto);
}

void TZUZuBancoCecred::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // Built from the list as it stands, so it must be called after the last title.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoCecred::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    // The list must have at least the header line. The bank is compared before anything is read,
    // so that a file of another bank is not interpreted with these positions.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    const QString nome = Campo(h, 73, 30).trimmed();
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString cnpj = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    // Runs before the list of titles is cleared, so a file refused here does not cost the titles
    // already loaded. The payee is compared by CPF or CNPJ in this reader, and by agency and
    // account in the CNAB 400 one.
    ValidarDadosRetorno(QString(), QString(), cnpj);
    if (b->LeCedenteRetorno) {
        // The kind first: the number is checked as what it is.
        ced->setTipoInscricao(PessoaDoArquivo(Inteiro(h, 18, 1)));
        ced->Nome = nome;
        ced->setCNPJCPF(cnpj);
    }

    // The number is read at the file's width; new titles get the layout's again.
    GuardaTamanhoNossoNumero guarda(this);
    // The titles of an earlier reading are dropped, so the list ends up with those of this file
    // alone.
    b->ListadeBoletos().Clear();
    fpTamanhoMaximoNossoNum = 20;
    TZUZuTitulo* t = nullptr;
    // The first and the last line are the header and the trailer of the file. The batch header and
    // trailer inside the range are passed over by the test on the record type, as only type 3
    // holds details.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 8, 1) != QLatin1String("3"))
            continue;
        // Segment T opens a title and the lines after it complete that title, so the order of the
        // file matters. The variable t keeps the open title from one turn of the loop to the next.
        if (Campo(l, 14, 1) == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            t->SeuNumero = Campo(l, 106, 25);
            t->NumeroDocumento = Campo(l, 59, 15);
            t->setCarteira(Campo(l, 58, 1));
            t->setVencimento(DataDDMMAAAA(l, 74));
            t->ValorDocumento = Valor(l, 82, 15);
            // The field has 20 positions for a number of 17. The payee's current account decides
            // whether the prefix is removed, so the account must be configured before reading.
            LerNossoNumeroRetorno(t, Campo(l, 38, 20));
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            // Read before the reasons, because the meaning of a reason number depends on the type
            // of occurrence.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            LerMotivosSegmentoT(this, t, l, 222, false);
        } else if (t) {
            LerValoresSegmentoU(t, l);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        }
    }
}

// Reads the header, replaces the payee's data with it, and then creates one title for each record
// of type 7. Here a title is a single line, so nothing is carried from one line to the next.
void TZUZuBancoCecred::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    GuardaTamanhoNossoNumero guarda(this);
    fpTamanhoMaximoNossoNum = 17;
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    const QString agencia = Campo(h, 27, 4).trimmed();
    const QString conta = Campo(h, 32, 8).trimmed();
    b->NumeroArquivo = Inteiro(h, 41, 6);
    b->DataArquivo = DataDDMMAA(h, 95);
    // Compares the file with the payee as configured, so it must come before the lines below,
    // which overwrite the payee with the file's data; afterwards the comparison would always
    // agree.
    ValidarDadosRetorno(agencia, conta);
    ced->Nome = Campo(h, 47, 30).trimmed();
    ced->setAgencia(agencia);
    ced->AgenciaDigito = Campo(h, 31, 1);
    // Also prepares the reading of the titles: LerNossoNumeroRetorno compares the start of each
    // nosso número with this account and the digit set next.
    ced->setConta(conta);
    ced->ContaDigito = Campo(h, 40, 1);
    ced->CodigoCedente = Campo(h, 41, 6);

    b->ListadeBoletos().Clear();
    fpTamanhoMaximoNossoNum = 17;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("7"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 39, 25);
        t->NumeroDocumento = Campo(l, 117, 10);
        const int cod = Inteiro(l, 109, 2);
        // Must come before the descriptions below, which depend on the type it stores.
        t->OcorrenciaOriginal.LerCodigo(cod);
        if (cod == 5 || cod == 6 || cod == 7 || cod == 8 || cod == 15 || cod == 46) {
            // Taken as text to keep the leading zero: a normal payment stays "06".
            t->CodigoLiquidacao = Campo(l, 109, 2);
            t->CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t->OcorrenciaOriginal.Tipo);
        }
        // For these occurrences the two digits in position 81 are a reason. The code and its text
        // are appended in pairs, so the same index in both lists refers to the same reason.
        if (cod >= 2 && cod <= 10) {
            const QString motivo = Campo(l, 81, 2);
            const int m = StrToIntStrict(motivo);
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, m));
        }
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorIOF = Valor(l, 215, 13);
        t->ValorAbatimento = Valor(l, 228, 13);
        t->ValorDesconto = Valor(l, 241, 13);
        t->ValorMoraJuros = Valor(l, 267, 13);
        t->ValorOutrosCreditos = Valor(l, 280, 13);
        t->ValorRecebido = Valor(l, 306, 13);
        t->ValorDespesaCobranca = Valor(l, 182, 7);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        LerNossoNumeroRetorno(t, Campo(l, 64, 17));
        t->setCarteira(Campo(l, 107, 2));
        // A date of zeros means that there is no credit date yet, and the title's field is left as
        // it was created.
        if (Inteiro(l, 176, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 176);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoCecred::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // The layout comes from the component's setting and not from the file being read, so
    // LayoutRemessa must match the return file. With the wrong setting, code 3 would be a refused
    // command instead of a refused registration.
    const bool c240Layout = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia, c240Layout ? &ZUZuBancoCecredCpp::Pares240() : &ZUZuBancoCecredCpp::Pares400(),
                            ZUZuBancoCecredCpp::ParesComuns());
}

// The inverse of CodOcorrenciaToTipo, using the same pair of tables. No type appears twice in the
// tables of one layout, so a code converted to its type comes back as the same number.
QString TZUZuBancoCecred::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const bool c240Layout = ZUZuBoleto()->LayoutRemessa == c240;
    return CodigoDaOcorrencia(TipoOcorrencia,
                              c240Layout ? &ZUZuBancoCecredCpp::Pares240() : &ZUZuBancoCecredCpp::Pares400(),
                              ZUZuBancoCecredCpp::ParesComuns());
}

QString TZUZuBancoCecred::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const bool c240Layout = ZUZuBoleto()->LayoutRemessa == c240;
    // Goes through the number because the texts are kept by code, not by type. In CNAB 400,
    // toRetornoLiquidadoPorConta becomes 7 and then "07-Liquidação por Conta".
    const int cod = TipoOCorrenciaToCod(TipoOcorrencia).toInt();
    return TextoDaOcorrencia(cod, c240Layout ? &ZUZuBancoCecredCpp::Textos240() : &ZUZuBancoCecredCpp::Textos400(),
                             ZUZuBancoCecredCpp::TextosComuns());
}

// The type of occurrence picks the table and the number picks the text within it. Reason 9 is
// "09-Data de vencimento inválida" for a refused command and "09-Liquidação em cartório" for a
// paid title.
QString TZUZuBancoCecred::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    static const Motivos baixa = {{0, QStringLiteral("00-Solicitada pelo cliente")},
                                  {15, QStringLiteral("15-Protestado")},
                                  {90, QStringLiteral("90-Baixa automática")}};
    static const Motivos liquidacao = {{1, QStringLiteral("01-Liquidação normal")},
                                       {9, QStringLiteral("09-Liquidação em cartório")}};
    static const Motivos confirmado = {{0, QStringLiteral("00-Por meio magnético")},
                                       {50, QStringLiteral("50-Sacado DDA")}};
    // Stays null for types with no table of reasons here, and TextoDoMotivo then receives no table
    // to search.
    const Motivos* tabela = nullptr;
    if (t == toRetornoBaixado || t == toRetornoBaixaSolicitada)
        tabela = &baixa;
    else if (t == toRetornoComandoRecusado)
        tabela = &ZUZuBancoCecredCpp::MotivosComandoRecusado();
    else if (t == toRetornoLiquidado || t == toRetornoLiquidadoEmCartorio)
        tabela = &liquidacao;
    else if (t == toRetornoRegistroConfirmado)
        tabela = &confirmado;
    return TextoDoMotivo(tabela, CodMotivo);
}

// Follows the numbers of Ocorrencia400, not those of Movimento240: 31 gives other occurrences, not
// a change of name. Code 10 always gives the cancellation with write-off, and a number without a
// case is treated as a registration.
TZUZuTipoOcorrencia TZUZuBancoCecred::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarControleParticipante;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 11: return toRemessaDispensarJuros;
    case 12: return toRemessaAlterarNomeEnderecoSacado;
    case 31: return toRemessaOutrasOcorrencias;
    case 32: return toRemessaCancelarDesconto;
    default: return toRemessaRegistrar;
    }
}
