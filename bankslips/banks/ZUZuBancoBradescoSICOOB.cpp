/*
 * Writes and reads CNAB 400 files for slips whose bar code carries bank 237 while the files
 * themselves carry bank 756. A remittance is built as a list of records: the header, then a detail
 * for each title with a message record when there are further lines, then the trailer, and
 * sequence numbers come from the size of that list, so the order of calls matters. The bar code,
 * the printed number and the detail all derive the nosso número from FormatarNossoNumero. Reading
 * a return checks the file, updates the payee, then rebuilds the title list. Lookup tables turn
 * occurrence and reason codes into types and texts.
 */
#include "bankslips/banks/ZUZuBancoBradescoSICOOB.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuBancoBradesco.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace zuzubradescosicoob {

// Gives the two-digit order code for positions 109-110 of the detail. A type without a case of its
// own is sent as "01", which CodOcorrenciaToTipoRemessa reads back as toRemessaRegistrar. The two
// switches mirror each other, so a new order needs a case in both, or it would go out as a
// registration.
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

// The return codes and their types, searched in both directions: by code in CodOcorrenciaToTipo
// and by type in TipoOCorrenciaToCod. Each type stands here once, which keeps the way back from
// type to code unambiguous; a second code for a type already listed belongs in
// CodOcorrenciaToTipo, as 99 does.
const TabelaOcorrencias& Pares()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid.
    static const TabelaOcorrencias v = {{2, toRetornoRegistroConfirmado},
                                        {3, toRetornoRegistroRecusado},
                                        {6, toRetornoLiquidado},
                                        {9, toRetornoBaixadoViaArquivo},
                                        {10, toRetornoBaixadoInstAgencia},
                                        {11, toRetornoTituloEmSer},
                                        {12, toRetornoAbatimentoConcedido},
                                        {13, toRetornoAbatimentoCancelado},
                                        {14, toRetornoVencimentoAlterado},
                                        {15, toRetornoLiquidadoEmCartorio},
                                        {16, toRetornoTituloPagoEmCheque},
                                        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
                                        {18, toRetornoAcertoDepositaria},
                                        {19, toRetornoRecebimentoInstrucaoProtestar},
                                        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
                                        {21, toRetornoAcertoControleParticipante},
                                        {22, toRetornoTituloPagamentoCancelado},
                                        {23, toRetornoEncaminhadoACartorio},
                                        {24, toRetornoEntradaRejeitaCEPIrregular},
                                        {27, toRetornoBaixaRejeitada},
                                        {28, toRetornoDebitoTarifas},
                                        {30, toRetornoAlteracaoOutrosDadosRejeitada},
                                        {32, toRetornoComandoRecusado},
                                        {33, toRetornoRecebimentoInstrucaoAlterarDados},
                                        {34, toRetornoRetiradoDeCartorio},
                                        {35, toRetornoDesagendamentoDebitoAutomatico}};
    return v;
}

// The texts are found by the code that Pares gives for a type, so the two tables must hold the
// same codes. A code added to Pares alone would have a type but no text of its own here.
const TabelaTextos& Textos()
{
    static const TabelaTextos m = {{2, QStringLiteral("02-Entrada Confirmada")},
                                   {3, QStringLiteral("03-Entrada Rejeitada")},
                                   {6, QStringLiteral("06-Liquidação normal")},
                                   {9, QStringLiteral("09-Baixado Automaticamente via Arquivo")},
                                   {10, QStringLiteral("10-Baixado conforme instruções da Agência")},
                                   {11, QStringLiteral("11-Em Ser - Arquivo de Títulos pendentes")},
                                   {12, QStringLiteral("12-Abatimento Concedido")},
                                   {13, QStringLiteral("13-Abatimento Cancelado")},
                                   {14, QStringLiteral("14-Vencimento Alterado")},
                                   {15, QStringLiteral("15-Liquidação em Cartório")},
                                   {16, QStringLiteral("16-Titulo Pago em Cheque - Vinculado")},
                                   {17, QStringLiteral("17-Liquidação após baixa ou Título não registrado")},
                                   {18, QStringLiteral("18-Acerto de Depositária")},
                                   {19, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
                                   {20, QStringLiteral("20-Confirmação Recebimento Instrução Sustação de Protesto")},
                                   {21, QStringLiteral("21-Acerto do Controle do Participante")},
                                   {22, QStringLiteral("22-Titulo com Pagamento Cancelado")},
                                   {23, QStringLiteral("23-Entrada do Título em Cartório")},
                                   {24, QStringLiteral("24-Entrada rejeitada por CEP Irregular")},
                                   {27, QStringLiteral("27-Baixa Rejeitada")},
                                   {28, QStringLiteral("28-Débito de tarifas/custas")},
                                   {30, QStringLiteral("30-Alteração de Outros Dados Rejeitados")},
                                   {32, QStringLiteral("32-Instrução Rejeitada")},
                                   {33, QStringLiteral("33-Confirmação Pedido Alteração Outros Dados")},
                                   {34, QStringLiteral("34-Retirado de Cartório e Manutenção Carteira")},
                                   {35, QStringLiteral("35-Desagendamento do débito automático")}};
    return m;
}

using TabelaMotivos = std::map<TZUZuTipoOcorrencia, Motivos>;

// Reasons are grouped by occurrence because the same number means different things: 4 under
// toRetornoDebitoTarifas is a protest fee, while under toRetornoBaixaRejeitada it is an occurrence
// code the wallet does not allow. Texts repeated from group to group are therefore separate
// entries, and a change to one does not reach the others.
const TabelaMotivos& MotivosPorOcorrencia()
{
    static const TabelaMotivos m = {
        {toRetornoAlteracaoOutrosDadosRejeitada,
         {{1, QStringLiteral("01-Código do Banco inválido")},
          {4, QStringLiteral("04-Código de ocorrência não permitido para a carteira")},
          {5, QStringLiteral("05-Código da ocorrência não numérico")},
          {8, QStringLiteral("08-Nosso número inválido")},
          {15, QStringLiteral("15-Característica da cobrança incompatível")},
          {16, QStringLiteral("16-Data de vencimento inválida")},
          {17, QStringLiteral("17-Data de vencimento anterior a data de emissão")},
          {18, QStringLiteral("18-Vencimento fora do prazo de operação")},
          {24, QStringLiteral("24-Data de emissão Inválida")},
          {29, QStringLiteral("29-Valor do desconto maior/igual ao valor do Título")},
          {30, QStringLiteral("30-Desconto a conceder não confere")},
          {31, QStringLiteral("31-Concessão de desconto já existente ( Desconto anterior )")},
          {33, QStringLiteral("33-Valor do abatimento inválido")},
          {34, QStringLiteral("34-Valor do abatimento maior/igual ao valor do Título")},
          {38, QStringLiteral("38-Prazo para protesto inválido")},
          {39, QStringLiteral("39-Pedido de protesto não permitido para o Título")},
          {40, QStringLiteral("40-Título com ordem de protesto emitido")},
          {42, QStringLiteral("42-Código para baixa/devolução inválido")},
          {60, QStringLiteral("60-Movimento para Título não cadastrado")},
          {85, QStringLiteral("85-Título com Pagamento Vinculado.")}}},
        {toRetornoComandoRecusado,
         {{1, QStringLiteral("01-Código do Banco inválido")},
          {2, QStringLiteral("02-Código do registro detalhe inválido")},
          {4, QStringLiteral("04-Código de ocorrência não permitido para a carteira")},
          {5, QStringLiteral("05-Código de ocorrência não numérico")},
          {7, QStringLiteral("07-Agência/Conta/dígito inválidos")},
          {8, QStringLiteral("08-Nosso número inválido")},
          {10, QStringLiteral("10-Carteira inválida")},
          {15, QStringLiteral("15-Características da cobrança incompatíveis")},
          {16, QStringLiteral("16-Data de vencimento inválida")},
          {17, QStringLiteral("17-Data de vencimento anterior a data de emissão")},
          {18, QStringLiteral("18-Vencimento fora do prazo de operação")},
          {20, QStringLiteral("20-Valor do título inválido")},
          {21, QStringLiteral("21-Espécie do Título inválida")},
          {22, QStringLiteral("22-Espécie não permitida para a carteira")},
          {24, QStringLiteral("24-Data de emissão inválida")},
          {28, QStringLiteral("28-Código de desconto via Telebradesco inválido")},
          {29, QStringLiteral("29-Valor do desconto maior/igual ao valor do Título")},
          {30, QStringLiteral("30-Desconto a conceder não confere")},
          {31, QStringLiteral("31-Concessão de desconto - Já existe desconto anterior")},
          {33, QStringLiteral("33-Valor do abatimento inválido")},
          {34, QStringLiteral("34-Valor do abatimento maior/igual ao valor do Título")},
          {36, QStringLiteral("36-Concessão abatimento - Já existe abatimento anterior")},
          {38, QStringLiteral("38-Prazo para protesto inválido")},
          {39, QStringLiteral("39-Pedido de protesto não permitido para o Título")},
          {40, QStringLiteral("40-Título com ordem de protesto emitido")},
          {41, QStringLiteral("41-Pedido cancelamento/sustação para Título sem instrução de protesto")},
          {42, QStringLiteral("42-Código para baixa/devolução inválido")},
          {45, QStringLiteral("45-Nome do Sacado não informado")},
          {46, QStringLiteral("46-Tipo/número de inscrição do Sacado inválidos")},
          {47, QStringLiteral("47-Endereço do Sacado não informado")},
          {48, QStringLiteral("48-CEP Inválido")},
          {50, QStringLiteral("50-CEP referente a um Banco correspondente")},
          {53, QStringLiteral("53-Tipo de inscrição do sacador avalista inválidos")},
          {60, QStringLiteral("60-Movimento para Título não cadastrado")},
          {85, QStringLiteral("85-Título com pagamento vinculado")},
          {86, QStringLiteral("86-Seu número inválido")}}},
        {toRetornoRegistroConfirmado,
         {{0, QStringLiteral("00-Ocorrencia aceita")},
          {17, QStringLiteral("17-Data de vencimento anterior a data de emissão")},
          {21, QStringLiteral("21-Espécie do Título inválido")},
          {24, QStringLiteral("24-Data da emissão inválida")},
          {38, QStringLiteral("38-Prazo para protesto inválido")},
          {39, QStringLiteral("39-Pedido para protesto não permitido para título")},
          {43, QStringLiteral("43-Prazo para baixa e devolução inválido")},
          {45, QStringLiteral("45-Nome do Sacado inválido")},
          {46, QStringLiteral("46-Tipo/num. de inscrição do Sacado inválidos")},
          {47, QStringLiteral("47-Endereço do Sacado não informado")},
          {48, QStringLiteral("48-CEP Inválido")},
          {50, QStringLiteral("50-CEP referente a Banco correspondente")},
          {53, QStringLiteral("53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)")},
          {54, QStringLiteral("54-Sacador/avalista não informado")},
          {67, QStringLiteral("67-Débito automático agendado")},
          {68, QStringLiteral("68-Débito não agendado - erro nos dados de remessa")},
          {69, QStringLiteral("69-Débito não agendado - Sacado não consta no cadastro de autorizante")},
          {70, QStringLiteral("70-Débito não agendado - Cedente não autorizado pelo Sacado")},
          {71, QStringLiteral("71-Débito não agendado - Cedente não participa de débito Automático")},
          {72, QStringLiteral("72-Débito não agendado - Código de moeda diferente de R$")},
          {73, QStringLiteral("73-Débito não agendado - Data de vencimento inválida")},
          {75, QStringLiteral("75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido")},
          {86, QStringLiteral("86-Seu número do documento inválido")}}},
        {toRetornoRegistroRecusado,
         {{2, QStringLiteral("02-Codigo do registro detalhe invalido")},
          {3, QStringLiteral("03-Codigo da ocorrencia invalida")},
          {4, QStringLiteral("04-Codigo de ocorrencia nao permitida para a carteira")},
          {5, QStringLiteral("05-Codigo de ocorrencia nao numerico")},
          {7, QStringLiteral("Agencia\\Conta\\Digito invalido")},
          {8, QStringLiteral("Nosso numero invalido")},
          {9, QStringLiteral("Nosso numero duplicado")},
          {10, QStringLiteral("Carteira invalida")},
          {16, QStringLiteral("Data de vencimento invalida")},
          {18, QStringLiteral("Vencimento fora do prazo de operacao")},
          {20, QStringLiteral("Valor do titulo invalido")},
          {21, QStringLiteral("Especie do titulo invalida")},
          {22, QStringLiteral("Especie nao permitida para a carteira")},
          {24, QStringLiteral("Data de emissao invalida")},
          {38, QStringLiteral("Prazo para protesto invalido")},
          {44, QStringLiteral("Agencia cedente nao prevista")},
          {50, QStringLiteral("CEP irregular - Banco correspondente")},
          {63, QStringLiteral("Entrada para titulo ja cadastrado")},
          {68, QStringLiteral("Debito nao agendado - erro nos dados de remessa")},
          {69, QStringLiteral("Debito nao agendado - Sacado nao consta no cadastro de autorizante")},
          {70, QStringLiteral("Debito nao agendado - Cedente nao autorizado pelo Sacado")},
          {71, QStringLiteral("Debito nao agendado - Cedente nao participa do debito automatico")},
          {72, QStringLiteral("Debito nao agendado - Codigo de moeda diferente de R$")},
          {73, QStringLiteral("Debito nao agendado - Data de vencimento invalida")},
          {74, QStringLiteral("Debito nao agendado - Conforme seu pedido titulo nao registrado")},
          {75, QStringLiteral("Debito nao agendado - Tipo de numero de inscricao do debitado invalido")}}},
        {toRetornoBaixadoInstAgencia,
         {{0, QStringLiteral("00-Baixa Comandada")},
          {14, QStringLiteral("14-Titulo protestado")},
          {15, QStringLiteral("15-Titulo excluido")}}},
        {toRetornoBaixadoViaArquivo, {{10, QStringLiteral("10=Baixa comandada pelo cliente")}}},
        {toRetornoBaixaRejeitada,
         {{4, QStringLiteral("04-Codigo de ocorrencia nao permitido para a carteira")},
          {7, QStringLiteral("07-Agencia\\Conta\\Digito invalidos")},
          {8, QStringLiteral("08-Nosso numero invalido")},
          {10, QStringLiteral("10-Carteira invalida")},
          {15, QStringLiteral("15-Carteira\\Agencia\\Conta\\NossoNumero invalidos")},
          {40, QStringLiteral("40-Titulo com ordem de protesto emitido")},
          {42, QStringLiteral("42-Codigo para baixa/devolucao via Telebradesco invalido")},
          {60, QStringLiteral("60-Movimento para titulo nao cadastrado")},
          {77, QStringLiteral("70-Transferencia para desconto nao permitido para a carteira")},
          {85, QStringLiteral("85-Titulo com pagamento vinculado")}}},
        {toRetornoDebitoTarifas,
         {{3, QStringLiteral("03-Tarifa de sustação")},
          {4, QStringLiteral("04-Tarifa de protesto")},
          {8, QStringLiteral("08-Custas de protesto")}}},
        {toRetornoDesagendamentoDebitoAutomatico,
         {{81, QStringLiteral("81-Tentativas esgotadas, baixado")},
          {82, QStringLiteral("82-Tentativas esgotadas, pendente")}}},
        {toRetornoEntradaRejeitaCEPIrregular, {{48, QStringLiteral("48-CEP invalido")}}}};
    return m;
}

}  // namespace zuzubradescosicoob

// Sets two bank numbers that must not be swapped: fpNumero goes into the bar code, while
// fpNumeroCorrespondente goes into the remittance header and is what a return file is checked
// against.
TZUZuBancoBradescoSICOOB::TZUZuBancoBradescoSICOOB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Bradesco");
    // Six digits here, with two for the year and three for the agreement, make the eleven of the
    // full number (2 + 3 + 6).
    fpTamanhoMaximoNossoNum = 6;
    // LerRetorno400 uses this width and the account's to cut the return header, where the digits
    // that follow sit at fixed positions: agency 101-104 with its digit at 105, account 106-112
    // with its digit at 113. Changing a width means moving those positions too.
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
    fpNumeroCorrespondente = 756;
}

// The three arguments are ignored, so the length does not vary with wallet or agreement. The
// length set on the owning TZUZuBanco wins; the layout's own 6 serves only when there is no owner.
int TZUZuBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&)
{
    return ZUZuBanco() ? ZUZuBanco()->TamanhoMaximoNossoNum() : fpTamanhoMaximoNossoNum;
}

// Joins year, agreement and the title's own number. A document date in 2024, the agreement "123"
// and the number "000045" give "24123000045". Nothing is stored: the value is worked out again for
// the slip, the bar code and the file, so the date and the agreement must stay the same between
// them, or the number and its check digit change.
QString TZUZuBancoBradescoSICOOB::FormatarNossoNumero(TZUZuTitulo* t)
{
    // A title without a document date takes this year, so that the number keeps its width.
    const QDate data = t->DataDocumento.isValid() ? t->DataDocumento : Clock::Today();
    // The agreement has three digits in the number: a longer one is refused, never sent as
    // its first three (another agreement's).
    const QString convenio = UltimosSemPerda(Cedente()->Convenio.trimmed(), 3, QStringLiteral("O convênio"), fpNome);
    // "yy" keeps the two last digits of the year with a leading zero, so 2005 gives "05" and the
    // agreement always starts at the third character.
    return data.toString(QStringLiteral("yy")) + convenio + t->NossoNumero();
}

// The check digit covers a fixed 9 in front of the eleven digits, whatever wallet the title holds.
// For "924123000045" the weighted sum is 133, which leaves 1 modulo 11 and gives "P"; with the
// last digit 6 the sum is 135, the remainder 3 and the result "8". Callers must therefore treat
// the digit as text.
QString TZUZuBancoBradescoSICOOB::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    return ZUZuBradescoForma::DigitoNossoNumero(fpModulo, QLatin1Char('9') + FormatarNossoNumero(t));
}

// The number with its check digit appended and no separator, as in "24123000045P". That is one
// character more than the eleven-place number fields, so code filling such a field has to fit it
// to the width.
QString TZUZuBancoBradescoSICOOB::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return FormatarNossoNumero(t) + CalcularDigitoVerificador(t);
}

// Depends on the payee alone, so the title is not used. Agency "1234" with digit "5" and account
// "0001234" with digit "6" give "1234-5/0001234-6".
QString TZUZuBancoBradescoSICOOB::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->Conta() + QLatin1Char('-')
           + c->ContaDigito;
}

QString TZUZuBancoBradescoSICOOB::MontarCodigoBarras(TZUZuTitulo* t)
{
    // The due-date factor is the base's, which starts again at 1000 after 9999.
    TZUZuCedente* c = Cedente();
    // The wallet is reduced to its digits and filled to two places, so "9" becomes "09". The free
    // field has no separators: a wallet one digit short would shift the number and the account
    // that follow it.
    const QString livre =
        ZUZuBradescoForma::CampoLivre(c->Agencia(), ZeroFill(OnlyNumber(t->Carteira()), 2),
                                      PadLeft(MontarCampoNossoNumero(t), 11, QLatin1Char('0')), c->Conta());
    // The bar code starts with fpNumero, 237, and not with the 756 used in the files, because the
    // slip is paid as one of bank 237.
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoBradescoSICOOB::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // Each field starts where the one before it ends, for example 118 plus 277 blanks reaches 395,
    // so a changed width moves everything after it. Agency and digit share one zero-filled field:
    // "1234" and "5" become "0000000012345". The digit is trimmed first, because a blank one would
    // otherwise leave a space among the zeros. Positions 77-79 carry 756, the number LerRetorno400
    // expects to find in the answer.
    h.literal(1, QStringLiteral("01REMESSA01"))
        .text(12, 15, QStringLiteral("COBRANCA"))
        .text(27, 13, PadLeft(c->Agencia() + c->AgenciaDigito.trimmed(), 13, QLatin1Char('0')))
        .number(40, 7, c->CodigoCedente)
        .text(47, 30, c->Nome)
        .number(77, 3, fpNumeroCorrespondente)
        .text(80, 15, QStringLiteral("BANCOOB"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy"))
        .blanks(101, 8)
        .literal(109, QStringLiteral("SX"))
        .number(111, 7, NumeroRemessa)
        .blanks(118, 277)
        .literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Works out everything that can be refused before it touches the list: the record is added by the
// last statement, so a title rejected along the way leaves no partial record in the remittance.
void TZUZuBancoBradescoSICOOB::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The first line in the detail and four in the message record: a sixth would be lost.
    ExigirLinhasMensagem(t, 5);
    TZUZuCedente* c = Cedente();
    // Taken before this title adds anything, since both of its records are numbered from it. With
    // just the header in the list it is 1, so the detail becomes 000002 and its message record
    // 000003.
    const int antes = int(ARemessa.size());
    const QString ocorrencia = zuzubradescosicoob::Ocorrencia400(t->OcorrenciaOriginal.Tipo);
    // Computed apart from the number because the detail gives the digit a position of its own, 82,
    // right after the number in 71-81.
    const QString dv = CalcularDigitoVerificador(t);

    QString instrucao;
    // A protest date later than the due date takes precedence over the title's order and its own
    // instructions. A protest date on or before the due date is ignored here, and the branches
    // below decide.
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento()) {
        // At least 1, since the protest date is strictly later than the due date.
        const int64_t dias = DiasEntre(t->Vencimento(), t->DataProtesto());
        // Two digits hold up to 99 days. A longer term is refused, because a third digit would
        // overflow the four places at 157-160 shared with the "06".
        if (dias > 99)
            RaiseBoleto(QStringLiteral("Prazo de protesto de %1 dias do título %2 não cabe nos 2 dígitos da instrução.")
                            .arg(dias)
                            .arg(t->NumeroDocumento));
        // Code and term together: due on 10 March with protest on 15 March gives "0605".
        instrucao = QStringLiteral("06") + ZeroFill(dias, 2);
    } else if (ocorrencia == QLatin1String("31")) {
        // Fills both instruction places for occurrence 31; the title's Instrucao1 and Instrucao2
        // are not sent in this case.
        instrucao = QStringLiteral("9999");
    } else {
        // Each instruction is brought to two digits before they are joined, so that a short first
        // one ("5", sent as "05") does not pull the second out of positions 159-160.
        instrucao = ZeroFill(t->Instrucao1.trimmed(), 2) + ZeroFill(t->Instrucao2.trimmed(), 2);
    }

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // The fields run without gaps from 1 to 400, so no width can change alone. Amounts go as whole
    // cents without a separator: 1234.56 is 0000000123456 in thirteen places. Position 82 is
    // written as text and not as a number because the check digit can be "P". A discount date
    // before the year 2000 is treated like a missing one and passed on as a null date. Positions
    // 315-326 leave just 12 places for the first message line, against 80 for each later line.
    d.literal(1, QStringLiteral("1"))
        .zeros(2, 19)
        .text(21, 10, PadLeft(c->Agencia() + c->AgenciaDigito.trimmed(), 10, QLatin1Char('0')))
        .number(31, 7, c->CodigoCedente)
        .text(38, 25, t->SeuNumero)
        .zeros(63, 8)
        .number(71, 11, ZerosADireita(MontarCampoNossoNumero(t), 11))
        .text(82, 1, dv)
        .number(83, 10, Centavos(t->ValorDescontoAntDia))
        .text(93, 1, c->ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1"))
        .literal(94, QStringLiteral("N"))
        .blanks(95, 14)
        .literal(109, ocorrencia)
        .text(111, 10, t->NumeroDocumento)
        .date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento))
        .zeros(140, 8)
        .text(148, 2, ZUZuBradescoForma::EspecieDetalhe400(t->EspecieDoc))
        .literal(150, QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"))
        .text(157, 4, instrucao)
        .number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate(),
              QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto))
        .zeros(193, 13)
        .number(206, 13, Centavos(t->ValorAbatimento))
        .text(219, 2, TipoPessoa(s.Pessoa, "01", "02", "00"))
        .number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado)
        .text(275, 40, QStringList{s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}.join(QLatin1Char(' ')))
        .text(315, 12, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first())
        .text(327, 8, OnlyNumber(s.CEP))
        .blanks(335, 1)
        .number(336, 14, OnlyNumber(av.CNPJCPF))
        .text(350, 2, TipoPessoa(av.Pessoa, "01", "02", "00"))
        .text(352, 43, av.NomeAvalista)
        .number(395, 6, antes + 1);
    QString registro = d.toString();

    // The message record: lines 2 to 5 of the message.
    auto MontarRegistroMensagem = [&]() {
        // Counts from 0, so linha(1) is the second line of the message. A line the title does not
        // have gives an empty text, which keeps the unused fields in the record instead of reading
        // past the list.
        auto linha = [t](int n) { return n < t->Mensagem.size() ? t->Mensagem[n] : QString(); };
        FixedRecord m = RegistroCnab(400, QStringLiteral("Mensagem"));
        // A wallet that is not a number is written as 0 instead of stopping the file. The sequence
        // number is one above the detail's, as this record comes straight after it.
        m.literal(1, QStringLiteral("2"))
            .text(2, 80, linha(1))
            .text(82, 80, linha(2))
            .text(162, 80, linha(3))
            .text(242, 80, linha(4))
            .blanks(322, 45)
            .number(367, 3, StrToIntDef(t->Carteira(), 0))
            .zeros(370, 25)
            .number(395, 6, antes + 2);
        return m.toString();
    };
    // With a single line the detail already holds the whole message, so no second record is
    // written and the number antes + 2 is not used up.
    if (t->Mensagem.size() >= 2)
        registro += CRLF + MontarRegistroMensagem();
    // Detail and message record are handed over in one call, joined by the line break, so nothing
    // can come between them.
    AdicionarRegistro(ARemessa, registro);
}

void TZUZuBancoBradescoSICOOB::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // The trailer is built from the list as it stands before the trailer is added, so this must be
    // called after the last title.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return

void TZUZuBancoBradescoSICOOB::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list must not be empty, since first() requires an element. This reference and the later
    // ones point into ARetorno, so the list must not be changed while they are in use.
    const QString& h = ARetorno.first();
    // The number expected is 756, the one our header sends, and not the 237 of the bar code. It is
    // checked before anything is taken from the file.
    ConferirBancoRetorno400(h, fpNumeroCorrespondente, b->NomeArqRetorno, fpNome);
    const QString nome = Campo(h, 47, 30).trimmed();
    const QString agencia = Campo(h, 101, fpTamanhoAgencia).trimmed();
    const QString digitoAgencia = Campo(h, 105, 1);
    const QString conta = Campo(h, 106, fpTamanhoConta).trimmed();
    const QString digitoConta = Campo(h, 113, 1);
    b->NumeroArquivo = Inteiro(h, 109, 5);
    b->DataArquivo = DataDDMMAA(h, 95);
    // The payee's registration number is read from the second line, so that line has to exist
    // before it is accessed below.
    if (ARetorno.size() < 2)
        RaiseBoleto(b->NomeArqRetorno
                    + QStringLiteral(": o arquivo de retorno só tem o registro header; "
                                     "não há títulos para ler."));

    // The header fields read above give name, agency and account but not the CPF or CNPJ; that
    // comes from the first record after the header, its kind at 2-3 and its number at 4-17.
    const QString& segunda = ARetorno[1];
    // The kind of person first, so that the number is checked as what it is: a person's
    // CPF comes zero-filled to the width of a CNPJ.
    const TZUZuPessoaCedente pessoa = PessoaDoArquivo(Inteiro(segunda, 2, 2));
    const QString inscricao = InscricaoDoArquivo(Campo(segunda, 4, 14), pessoa);
    ValidarDadosRetorno(agencia, conta, inscricao, false);
    c->setTipoInscricao(pessoa);
    c->Nome = nome;
    c->setCNPJCPF(inscricao);
    c->setAgencia(agencia);
    c->AgenciaDigito = digitoAgencia;
    c->setConta(conta);
    c->ContaDigito = digitoConta;

    // Cleared only after the bank and the payee have been accepted, so a refused file leaves the
    // earlier titles in place.
    b->ListadeBoletos().Clear();
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        // The code is kept as a number because it is needed twice: to set the title's occurrence
        // and to read the reasons that belong to it.
        const int cod = Inteiro(l, 109, 2);
        t->OcorrenciaOriginal.LerCodigo(cod);
        LerMotivosDetalhe400(this, t, l, cod);
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->NumeroDocumento = Campo(l, 117, 10);
        // A day of "00" marks a due date the bank did not fill in. The title then keeps the due
        // date it was created with, and no attempt is made to read zeros as a date.
        if (Campo(l, 147, 2) != QLatin1String("00"))
            t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        LerValoresDetalhe400(t, l);
        // A single character, such as "9"; MontarCodigoBarras fills it to the two digits the free
        // field needs.
        t->setCarteira(Campo(l, 108, 1));
        // Takes the title's own six digits and not the full number, because FormatarNossoNumero
        // puts year and agreement in front by itself; storing them here would repeat them.
        t->setNossoNumero(Campo(l, 76, 6));
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        // The credit date is set only when the field holds something other than zeros; otherwise
        // it stays as the title was created.
        if (Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoBradescoSICOOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    if (CodOcorrencia == 99)
        return toRetornoRegistroRecusado;
    return TipoDaOcorrencia(CodOcorrencia, nullptr, zuzubradescosicoob::Pares());
}

QString TZUZuBancoBradescoSICOOB::TipoOCorrenciaToCod(TZUZuTipoOcorrencia t)
{
    return CodigoDaOcorrencia(t, nullptr, zuzubradescosicoob::Pares());
}

// Goes from type to code to text. A code that is not a number turns into 0 in toInt(), and 0 has
// no entry in Textos.
QString TZUZuBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia t)
{
    return TextoDaOcorrencia(TipoOCorrenciaToCod(t).toInt(), nullptr, zuzubradescosicoob::Textos());
}

// The way back from Ocorrencia400. Code 1 has no case: it falls to the default together with 0 and
// any unlisted code, so toRemessaRegistrar does not prove that the file held 01.
TZUZuTipoOcorrencia TZUZuBancoBradescoSICOOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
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

// Looks first for the group of the occurrence and then for the reason within it, so the type must
// be known before a reason can be read: 3 is "03-Tarifa de sustação" only under
// toRetornoDebitoTarifas.
QString TZUZuBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    const auto& grupos = zuzubradescosicoob::MotivosPorOcorrencia();
    const auto it = grupos.find(t);
    // An occurrence without a group, such as toRetornoLiquidado, is passed on as a null pointer,
    // which leaves MotivoOuOutros to choose the text for a missing group as well as for a missing
    // reason.
    return MotivoOuOutros(it == grupos.end() ? nullptr : &it->second, CodMotivo);
}
