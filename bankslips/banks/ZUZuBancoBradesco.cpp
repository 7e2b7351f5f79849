/*
 * Writes CNAB 240 and CNAB 400 remittances for bank 237, reads the return files of both layouts
 * and builds the slip's nosso número, check digit and bar code. The 240 methods return finished
 * text for the caller to store, while the 400 methods append to the list they receive; in both,
 * header comes first, then titles, then trailer, since counts and sequence numbers derive from
 * list positions. Reading goes the other way: the header and payee are checked, the title list is
 * cleared, and titles are rebuilt from the detail lines. Occurrence codes are looked up in a table
 * for the layout plus a common one, with the layout taken from LayoutRemessa. ZUZuBradescoForma
 * holds the parts of the form that need no bank object.
 */
#include "bankslips/banks/ZUZuBancoBradesco.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace {

// Reads a text as a number and gives 0 when it is empty, holds other characters or does not fit 64
// bits. "09" becomes 9, and the record writes it back at its own width.
int64_t ComoInteiro(const QString& s)
{
    bool ok = false;
    const qlonglong v = s.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Movement code written at 016 of segments P, Q and R. The numbers are not those of
// Ocorrencia400Bradesco: cancelling protest and write-off is 10 here and 18 there, and 07 grants a
// discount here but changes the participant's control there. A type without a case is sent as
// "01".
QString Movimento240Bradesco(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("11");
    case toRemessaDispensarJuros: return QStringLiteral("13");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Occurrence code for 109 of the CNAB 400 detail. The result also steers InstrucaoDetalhe400,
// which compares it with "31". A type without a case is sent as "01".
QString Ocorrencia400Bradesco(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaProtestoFinsFalimentares: return QStringLiteral("03");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaAlterarValorTitulo: return QStringLiteral("20");
    case toRemessaTransferenciaCarteira: return QStringLiteral("23");
    case toRemessaDevTransferenciaCarteira: return QStringLiteral("24");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Return codes that belong to CNAB 240 alone. Some numbers also exist in CNAB 400 with another
// meaning: 15 is a payment-free title here and a settlement at the notary there, so a row must not
// be moved to the common table without comparing both.
const TabelaOcorrencias& Pares240Bradesco()
{
    static const TabelaOcorrencias v = {
        {4, toRetornoTransferenciaCarteiraEntrada}, {5, toRetornoTransferenciaCarteiraBaixa},
        {7, toRetornoRecebimentoInstrucaoConcederDesconto}, {8, toRetornoRecebimentoInstrucaoCancelarDesconto},
        {15, toRetornoBaixadoFrancoPagamento}, {24, toRetornoRetiradoDeCartorio}, {25, toRetornoBaixaPorProtesto},
        {26, toRetornoComandoRecusado}, {27, toRetornoRecebimentoInstrucaoAlterarDados},
        {33, toRetornoAcertoDadosRateioCredito}, {34, toRetornoCancelamentoDadosRateio},
        {36, toRetornoConfirmacaoEmailSMS}, {37, toRetornoEmailSMSRejeitado},
        {38, toRetornoAlterarPrazoLimiteRecebimento}, {39, toRetornoDispensarPrazoLimiteRecebimento},
        {40, toRetornoAlteracaoSeuNumero}, {41, toRetornoAcertoControleParticipante},
        {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado}, {43, toRetornoAlterarSacadorAvalista},
        {44, toRetornoChequeDevolvido}, {45, toRetornoChequeCompensado},
        {46, toRetornoRecebimentoInstrucaoSustarProtesto}, {47, toRetornoProtestoImediatoFalencia},
        {48, toRemessaTransferenciaCarteira}, {49, toRetornoTipoCobrancaAlterado},
        {50, toRetornoChequePendenteCompensacao}, {51, toRetornoTituloDDAReconhecidoPagador},
        {52, toRetornoTituloDDANaoReconhecidoPagador}, {53, toRetornoTituloDDARecusadoCIP},
        {54, toRetornoBaixaTituloNegativadoSemProtesto}};
    return v;
}

// The CNAB 400 counterpart of Pares240Bradesco. Code 27, for instance, is a rejected write-off
// here and a confirmed change of data in the 240 table.
const TabelaOcorrencias& Pares400Bradesco()
{
    static const TabelaOcorrencias v = {
        {10, toRetornoBaixadoInstAgencia}, {15, toRetornoLiquidadoEmCartorio}, {16, toRetornoTituloPagoEmCheque},
        {18, toRetornoAcertoDepositaria}, {21, toRetornoAcertoControleParticipante},
        {22, toRetornoTituloPagamentoCancelado}, {24, toRetornoEntradaRejeitaCEPIrregular},
        {25, toRetornoProtestoImediatoFalencia}, {27, toRetornoBaixaRejeitada}, {32, toRetornoComandoRecusado},
        {33, toRetornoRecebimentoInstrucaoAlterarDados}, {34, toRetornoRetiradoDeCartorio},
        {40, toRetornoEstornoPagamento}, {55, toRetornoTituloSustadoJudicialmente},
        {68, toRetornoAcertoDadosRateioCredito}, {69, toRetornoCancelamentoDadosRateio},
        {74, toRetornoConfirmacaoPedidoExclNegativacao}};
    return v;
}

// Codes with one meaning in both layouts. None of them appears in a layout table, so finding a
// type by code does not depend on which table is searched first. The way back does:
// toRetornoRecebimentoInstrucaoSustarProtesto sits under 20 here and under 46 in the 240 table.
const TabelaOcorrencias& ParesComunsBradesco()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {6, toRetornoLiquidado},
        {9, toRetornoBaixadoViaArquivo}, {11, toRetornoTituloEmSer}, {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {23, toRetornoEncaminhadoACartorio},
        {28, toRetornoDebitoTarifas}, {29, toRetornoOcorrenciasDoSacado},
        {30, toRetornoAlteracaoOutrosDadosRejeitada}, {35, toRetornoDesagendamentoDebitoAutomatico},
        {73, toRetornoConfirmacaoRecebPedidoNegativacao}};
    return v;
}

// Holds the same codes as Pares240Bradesco. A new code needs a row in both, or its type is
// recognised without a text of its own.
const TabelaTextos& Descricoes240Bradesco()
{
    static const TabelaTextos m = {
        {4, QStringLiteral("04-Transferência de Carteira/Entrada")},
        {5, QStringLiteral("05-Transferência de Carteira/Baixa")},
        {7, QStringLiteral("07-Confirmação do Recebimento da Instrução de Desconto")},
        {8, QStringLiteral("08-Confirmação do Recebimento do Cancelamento do Desconto")},
        {15, QStringLiteral("15-Franco de Pagamento")},
        {24, QStringLiteral("24-Retirada de Cartório e Manutenção em Carteira")},
        {25, QStringLiteral("25-Protestado e Baixado")},
        {26, QStringLiteral("26-Instrução Rejeitada")},
        {27, QStringLiteral("27-Confirmação do Pedido de Alteração de Outros Dados")},
        {33, QStringLiteral("33-Confirmação da Alteração dos Dados do Rateio de Crédito")},
        {34, QStringLiteral("34-Confirmação do Cancelamento dos Dados do Rateio de Crédito")},
        {36, QStringLiteral("36-Confirmação de Envio de E-mail/SMS")},
        {37, QStringLiteral("37-Envio de E-mail/SMS Rejeitado")},
        {38, QStringLiteral("38-Confirmação de Alteração do Prazo Limite de Recebimento")},
        {39, QStringLiteral("39-Confirmação de Dispensa de Prazo Limite de Recebimento")},
        {40, QStringLiteral("40-Confirmação da Alteração do Número do Título Dado pelo Beneficiário")},
        {41, QStringLiteral("41-Confirmação da Alteração do Número Controle do Participante")},
        {42, QStringLiteral("42-Confirmação da Alteração dos Dados do Pagador")},
        {43, QStringLiteral("43-Confirmação da Alteração dos Dados do Sacador/Avalista")},
        {44, QStringLiteral("44-Título Pago com Cheque Devolvido")},
        {45, QStringLiteral("45-Título Pago com Cheque Compensado")},
        {46, QStringLiteral("46-Instrução para Cancelar Protesto Confirmada")},
        {47, QStringLiteral("47-Instrução para Protesto para Fins Falimentares Confirmada")},
        {48, QStringLiteral("48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança")},
        {49, QStringLiteral("49-Alteração de Contrato de Cobrança")},
        {50, QStringLiteral("50-Título Pago com Cheque Pendente de Liquidação")},
        {51, QStringLiteral("51-Título DDA Reconhecido pelo Pagador")},
        {52, QStringLiteral("52-Título DDA Não Reconhecido pelo Pagador")},
        {53, QStringLiteral("53-Título DDA recusado pela CIP")},
        {54, QStringLiteral("54-Baixa de Título Negativado sem Protesto")}};
    return m;
}

// Runs parallel to Pares400Bradesco, code for code, and has to be kept that way.
const TabelaTextos& Descricoes400Bradesco()
{
    static const TabelaTextos m = {
        {10, QStringLiteral("10-Baixado Conforme Instruções da Agência")},
        {15, QStringLiteral("15-Liquidação em Cartório")},
        {16, QStringLiteral("16-Título Pago em Cheque - Vinculado")},
        {18, QStringLiteral("18-Acerto de Depositária")},
        {21, QStringLiteral("21-Acerto do Controle do Participante")},
        {22, QStringLiteral("22-Título com Pagamento Cancelado")},
        {24, QStringLiteral("24-Entrada Rejeitada por CEP Irregular")},
        {25, QStringLiteral("25-Confirmação Recebimento Instrução de Protesto Falimentar")},
        {27, QStringLiteral("27-Baixa Rejeitada")},
        {32, QStringLiteral("32-Instrução Rejeitada")},
        {33, QStringLiteral("33-Confirmação Pedido Alteração Outros Dados")},
        {34, QStringLiteral("34-Retirado de Cartório e Manutenção Carteira")},
        {40, QStringLiteral("40-Estorno de Pagamento")},
        {55, QStringLiteral("55-Sustado Judicial")},
        {68, QStringLiteral("68-Acerto dos Dados do Rateio de Crédito")},
        {69, QStringLiteral("69-Cancelamento dos Dados do Rateio")},
        {74, QStringLiteral("74-Confirmação Pedido de Exclusão de Negatativação")}};
    return m;
}

// Runs parallel to ParesComunsBradesco, with the same 17 codes.
const TabelaTextos& DescricoesComunsBradesco()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Entrada Confirmada")},
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {6, QStringLiteral("06-Liquidação Normal")},
        {9, QStringLiteral("09-Baixado Automaticamente via Arquivo")},
        {11, QStringLiteral("11-Em Ser - Arquivo de Títulos Pendentes")},
        {12, QStringLiteral("12-Abatimento Concedido")},
        {13, QStringLiteral("13-Abatimento Cancelado")},
        {14, QStringLiteral("14-Vencimento Alterado")},
        {17, QStringLiteral("17-Liquidação após baixa ou Título não registrado")},
        {19, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
        {20, QStringLiteral("20-Confirmação Recebimento Instrução Sustação de Protesto")},
        {23, QStringLiteral("23-Entrada do Título em Cartório")},
        {28, QStringLiteral("28-Débito de tarifas/custas")},
        {29, QStringLiteral("29-Ocorrências do Pagador")},
        {30, QStringLiteral("30-Alteração de Outros Dados Rejeitados")},
        {35, QStringLiteral("35-Desagendamento do débito automático")},
        {73, QStringLiteral("73-Confirmação Recebimento Pedido de Negativação")}};
    return m;
}

// Reasons for toRetornoAlteracaoOutrosDadosRejeitada, occurrence 30 in both layouts. A reason
// number means something only together with its occurrence: 5 is a non-numeric occurrence code
// here and a charge for other instructions in MotivosDebitoTarifas.
const Motivos& MotivosAlteracaoRejeitada()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Código do Banco inválido")},
        {4, QStringLiteral("04-Código de ocorrência não permitido para a carteira")},
        {5, QStringLiteral("05-Código da ocorrência não numérico")},
        {8, QStringLiteral("08-Nosso número inválido")},
        {15, QStringLiteral("15-Característica da cobrança incompatível")},
        {16, QStringLiteral("16-Data de vencimento inválida")},
        {17, QStringLiteral("17-Data de vencimento anterior a data de emissão")},
        {18, QStringLiteral("18-Vencimento fora do prazo de operação")},
        {24, QStringLiteral("24-Data de emissão inválida")},
        {26, QStringLiteral("26-Código de juros de mora inválido")},
        {27, QStringLiteral("27-Valor/taxa de juros de mora inválido")},
        {28, QStringLiteral("28-Código de desconto inválido")},
        {29, QStringLiteral("29-Valor do desconto maior/igual ao valor do título")},
        {30, QStringLiteral("30-Desconto a conceder não confere")},
        {31, QStringLiteral("31-Concessão de desconto já existente ( Desconto anterior )")},
        {32, QStringLiteral("32-Valor do IOF inválido")},
        {33, QStringLiteral("33-Valor do abatimento inválido")},
        {34, QStringLiteral("34-Valor do abatimento maior/igual ao valor do título")},
        {38, QStringLiteral("38-Prazo para protesto inválido")},
        {39, QStringLiteral("39-Pedido de protesto não permitido para o título")},
        {40, QStringLiteral("40-Título com ordem de protesto emitido")},
        {42, QStringLiteral("42-Código para baixa/devolução inválido")},
        {46, QStringLiteral("46-Tipo/número de inscrição do pagador inválidos")},
        {48, QStringLiteral("48-CEP inválido")},
        {53, QStringLiteral("53-Tipo/número de inscrição do sacador/avalista inválidos")},
        {54, QStringLiteral("54-Sacador/avalista não informado")},
        {57, QStringLiteral("57-Código da multa inválido")},
        {58, QStringLiteral("58-Data da multa inválida")},
        {60, QStringLiteral("60-Movimento para título não cadastrado")},
        {79, QStringLiteral("79-Data juros de mora inválida")},
        {80, QStringLiteral("80-Data do desconto inválida")},
        {85, QStringLiteral("85-Título com Pagamento Vinculado.")},
        {88, QStringLiteral("88-E-mail Sacado não lido no prazo 5 dias")},
        {91, QStringLiteral("91-E-mail sacado não recebido")}};
    return m;
}

// Reasons for toRetornoComandoRecusado, which is occurrence 32 in CNAB 400 and 26 in CNAB 240. One
// table serves both, because the choice is made by type and not by code.
const Motivos& MotivosComandoRecusado()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Código do Banco inválido")},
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
        {21, QStringLiteral("21-Espécie do título inválida")},
        {22, QStringLiteral("22-Espécie não permitida para a carteira")},
        {24, QStringLiteral("24-Data de emissão inválida")},
        {28, QStringLiteral("28-Código de desconto via Telebradesco inválido")},
        {29, QStringLiteral("29-Valor do desconto maior/igual ao valor do título")},
        {30, QStringLiteral("30-Desconto a conceder não confere")},
        {31, QStringLiteral("31-Concessão de desconto - já existe desconto anterior")},
        {33, QStringLiteral("33-Valor do abatimento inválido")},
        {34, QStringLiteral("34-Valor do abatimento maior/igual ao valor do título")},
        {36, QStringLiteral("36-Concessão abatimento - já existe abatimento anterior")},
        {38, QStringLiteral("38-Prazo para protesto inválido")},
        {39, QStringLiteral("39-Pedido de protesto não permitido para o título")},
        {40, QStringLiteral("40-Título com ordem de protesto emitido")},
        {41, QStringLiteral("41-Pedido de cancelamento/sustação para títulos sem instrução de protesto")},
        {42, QStringLiteral("42-Código para baixa/devolução inválido")},
        {45, QStringLiteral("45-Nome do pagador não informado")},
        {46, QStringLiteral("46-Tipo/número de inscrição do pagador inválidos")},
        {47, QStringLiteral("47-Endereço do pagador não informado")},
        {48, QStringLiteral("48-CEP inválido")},
        {50, QStringLiteral("50-CEP referente a um banco correspondente")},
        {53, QStringLiteral("53-Tipo de inscrição do sacador avalista inválidos")},
        {60, QStringLiteral("60-Movimento para título não cadastrado")},
        {85, QStringLiteral("85-Título com pagamento vinculado")},
        {86, QStringLiteral("86-Seu número inválido")},
        {94, QStringLiteral("94-Título Penhorado – Instrução Não Liberada pela Agência")}};
    return m;
}

// These are charges rather than errors, for occurrence 28. Key 110 has three digits and cannot
// come from LerRetorno400, which reads reasons two characters at a time.
const Motivos& MotivosDebitoTarifas()
{
    static const Motivos m = {
        {2, QStringLiteral("02-Tarifa de permanência título cadastrado")},
        {3, QStringLiteral("03-Tarifa de sustação/Excl Negativação")},
        {4, QStringLiteral("04-Tarifa de protesto/Incl Negativação")},
        {5, QStringLiteral("05-Tarifa de outras instruções")},
        {6, QStringLiteral("06-Tarifa de outras ocorrências")},
        {8, QStringLiteral("08-Custas de protesto")},
        {12, QStringLiteral("12-Tarifa de registro")},
        {13, QStringLiteral("13-Tarifa titulo pago no Bradesco")},
        {14, QStringLiteral("14-Tarifa titulo pago compensação")},
        {15, QStringLiteral("15-Tarifa título baixado não pago")},
        {16, QStringLiteral("16-Tarifa alteração de vencimento")},
        {17, QStringLiteral("17-Tarifa concessão abatimento")},
        {18, QStringLiteral("18-Tarifa cancelamento de abatimento")},
        {19, QStringLiteral("19-Tarifa concessão desconto")},
        {20, QStringLiteral("20-Tarifa cancelamento desconto")},
        {110, QStringLiteral("110-Tarifa reg/pagto Bradesco Expresso")}};
    return m;
}

// Key 0 matters: LerRetorno400 looks up the first reason of a confirmed entry even when it is
// zero, and finds "00-Ocorrencia aceita" here.
const Motivos& MotivosRegistroConfirmado()
{
    static const Motivos m = {
        {0, QStringLiteral("00-Ocorrencia aceita")},
        {1, QStringLiteral("01-Codigo do banco invalido")},
        {4, QStringLiteral("04-Codigo do movimento nao permitido para a carteira")},
        {15, QStringLiteral("15-Caracteristicas da cobranca incompativeis")},
        {17, QStringLiteral("17-Data de vencimento anterior a data de emissao")},
        {21, QStringLiteral("21-Especie do titulo invalido")},
        {24, QStringLiteral("24-Data da emissao invalida")},
        {38, QStringLiteral("38-Prazo para protesto invalido")},
        {39, QStringLiteral("39-Pedido para protesto nao permitido para o titulo")},
        {43, QStringLiteral("43-Prazo para baixa e devolucao invalido")},
        {45, QStringLiteral("45-Nome do sacado invalido")},
        {46, QStringLiteral("46-Tipo/num. de inscricao do sacado invalidos")},
        {47, QStringLiteral("47-Endereco do sacado nao informado")},
        {48, QStringLiteral("48-CEP invalido")},
        {50, QStringLiteral("50-CEP referente a banco correspondente")},
        {53, QStringLiteral("53-Numero de inscricao do sacador/avalista invalidos (CPF/CNPJ)")},
        {54, QStringLiteral("54-Sacador/avalista nao informado")},
        {67, QStringLiteral("67-Débito automático agendado")},
        {68, QStringLiteral("68-Debito nao agendado - erro nos dados de remessa")},
        {69, QStringLiteral("69-Debito nao agendado - sacado nao consta no cadastro de autorizante")},
        {70, QStringLiteral("70-Debito nao agendado - cedente nao autorizado pelo sacado")},
        {71, QStringLiteral("71-Debito nao agendado - cedente nao participa de debito automatico")},
        {72, QStringLiteral("72-Debito nao agendado - codigo de moeda diferente de R$")},
        {73, QStringLiteral("73-Debito nao agendado - data de vencimento invalida")},
        {75, QStringLiteral("75-Debito nao agendado - tipo do numero de inscricao do debitado invalido")},
        {86, QStringLiteral("86-Seu numero do documento invalido")},
        {89, QStringLiteral("89-Email sacado nao enviado - titulo com debito automatico")},
        {90, QStringLiteral("90-Email sacado nao enviado - titulo com cobranca sem registro")}};
    return m;
}

// From key 7 on the texts do not begin with their number. Code that needs the number should take
// it from MotivoRejeicaoComando and not cut it from the description.
const Motivos& MotivosRegistroRecusado()
{
    static const Motivos m = {
        {2, QStringLiteral("02-Codigo do registro detalhe invalido")},
        {3, QStringLiteral("03-Codigo da ocorrencia invalida")},
        {4, QStringLiteral("04-Codigo de ocorrencia nao permitida para a carteira")},
        {5, QStringLiteral("05-Codigo de ocorrencia nao numerico")},
        {7, QStringLiteral("Agencia\\Conta\\Digito invalido")},
        {8, QStringLiteral("Nosso numero invalido")},
        {9, QStringLiteral("Nosso numero duplicado")},
        {10, QStringLiteral("Carteira invalida")},
        {13, QStringLiteral("Identificacao da emissao do boleto invalida")},
        {16, QStringLiteral("Data de vencimento invalida")},
        {18, QStringLiteral("Vencimento fora do prazo de operacao")},
        {20, QStringLiteral("Valor do titulo invalido")},
        {21, QStringLiteral("Especie do titulo invalida")},
        {22, QStringLiteral("Especie nao permitida para a carteira")},
        {24, QStringLiteral("Data de emissao invalida")},
        {28, QStringLiteral("Codigo do desconto invalido")},
        {38, QStringLiteral("Prazo para protesto invalido")},
        {44, QStringLiteral("Agencia cedente nao prevista")},
        {45, QStringLiteral("Nome do sacado nao informado")},
        {46, QStringLiteral("Tipo/numero de inscricao do sacado invalidos")},
        {47, QStringLiteral("Endereco do sacado nao informado")},
        {48, QStringLiteral("CEP invalido")},
        {50, QStringLiteral("CEP irregular - banco correspondente")},
        {63, QStringLiteral("Entrada para titulo ja cadastrado")},
        {65, QStringLiteral("Limite excedido")},
        {66, QStringLiteral("Numero autorizacao inexistente")},
        {68, QStringLiteral("Debito nao agendado - erro nos dados de remessa")},
        {69, QStringLiteral("Debito nao agendado - sacado nao consta no cadastro de autorizante")},
        {70, QStringLiteral("Debito nao agendado - cedente nao autorizado pelo sacado")},
        {71, QStringLiteral("Debito nao agendado - cedente nao participa do debito automatico")},
        {72, QStringLiteral("Debito nao agendado - codigo de moeda diferente de R$")},
        {73, QStringLiteral("Debito nao agendado - data de vencimento invalida")},
        {74, QStringLiteral("Debito nao agendado - conforme seu pedido, titulo nao registrado")},
        {75, QStringLiteral("Debito nao agendado - tipo de numero de inscricao do debitado invalido")}};
    return m;
}

}  // namespace

// Sets the bank's identity and the field sizes the shared code works with. Agency 4, wallet 2,
// nosso número 11, account 7 and a final zero fill the 25 digits of the free field in CampoLivre.
// LerRetorno400 also uses the agency and account sizes as reading widths.
TZUZuBancoBradesco::TZUZuBancoBradesco(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // Write-off days: two digits in the CNAB 400 instructions, three in segment P.
    fpDiasMaximosBaixa400 = 99;
    fpDiasMaximosBaixa240 = 999;
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Bradesco");
    fpTamanhoMaximoNossoNum = 11;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}

// The digit covers the wallet as well as the number, so the same number in another wallet can get
// a different digit.
QString TZUZuBancoBradesco::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    return ZUZuBradescoForma::DigitoNossoNumero(fpModulo, t->Carteira() + t->NossoNumero());
}

// Gives "09/00000000001-" and the check digit for wallet 09 and number 1 held with its eleven
// digits.
QString TZUZuBancoBradesco::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return t->Carteira() + QLatin1Char('/') + t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

// Depends on the payee alone, so the title is not named. Digits are printed as stored: agency
// 1234-5 and account 0001234-6 give "1234-5/0001234-6".
QString TZUZuBancoBradesco::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->Conta() + QLatin1Char('-')
        + c->ContaDigito;
}

QString TZUZuBancoBradesco::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // Wallet and nosso número pass through without padding, so the title must already hold them
    // with 2 and 11 digits. Agency and account are brought to size inside CampoLivre.
    const QString livre = ZUZuBradescoForma::CampoLivre(c->Agencia(), t->Carteira(), t->NossoNumero(), c->Conta());
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoBradesco::GerarRegistroHeader240(int NumeroRemessa)
{
    // Produces the file header and the batch header as one text with CRLF between them. Nothing is
    // added to a list here; GerarRegistroTrailler240 counts on that text taking a single entry.
    TZUZuCedente* c = Cedente();
    const QString insc = c->TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2");
    const QString& dig = c->ContaDigito;
    // An account digit may have two characters. With "12" the "1" goes to the account digit
    // position and the batch header puts the "2" in the next one; a single character or an empty
    // digit is used as it is.
    const QString digitoConta = dig.size() >= 2 ? dig.mid(dig.size() - 2, 1) : dig;
    // The clock is read once, so date and time belong to the same instant and both headers carry
    // the same date, even around midnight.
    const QDateTime agora = Clock::Now();

    // The fields follow each other without gaps up to 240, so a changed width moves all the later
    // ones. The payee's document takes 14 positions here.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, OnlyNumber(c->CNPJCPF())).number(33, 20, c->Convenio)
        .number(53, 5, OnlyNumber(c->Agencia())).text(58, 1, c->AgenciaDigito).number(59, 12, c->Conta())
        .text(71, 1, digitoConta).blanks(72, 1).text(73, 30, c->Nome).text(103, 30, QStringLiteral("BRADESCO"))
        .blanks(133, 10).literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("084")).literal(167, QStringLiteral("06250")).blanks(172, 20)
        .text(192, 20, QStringLiteral("REMESSA-PRODUCAO")).blanks(212, 29);

    // The payee's document takes 15 positions here against 14 in the file header, so agreement,
    // agency and account each start one position later. Position 072 falls back to "0" when there
    // is no account digit, and 073 is a space unless the digit has two characters.
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2)
        .literal(14, QStringLiteral("042")).blanks(17, 1).literal(18, insc).number(19, 15, OnlyNumber(c->CNPJCPF()))
        .number(34, 20, c->Convenio).number(54, 5, c->Agencia()).number(59, 1, OnlyNumber(c->AgenciaDigito))
        .number(60, 12, c->Conta()).text(72, 1, digitoConta.isEmpty() ? QStringLiteral("0") : digitoConta)
        .text(73, 1, dig.size() >= 2 ? dig.right(1) : QStringLiteral(" ")).text(74, 30, c->Nome).blanks(104, 40)
        .blanks(144, 40).literal(184, QStringLiteral("00000001")).date(192, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .zeros(200, 8).blanks(208, 33);
    return a.toString() + CRLF + l.toString();
}

QString TZUZuBancoBradesco::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    // Produces segments P, Q and R of one title as one text. They share the movement code and take
    // consecutive numbers, and GerarRegistroTrailler240 relies on there being exactly three per
    // title.
    TZUZuCedente* c = Cedente();
    // The segment numbers come from the title's place in the slip list, not from the remittance
    // list: index 0 gives 1, 2 and 3, index 1 gives 4, 5 and 6. They stay consecutive only when
    // the titles are generated in list order with none left out.
    const int i = IndiceTitulo(ZUZuBoleto(), t);
    const QString mov = Movimento240Bradesco(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);

    // Written at both 061 and 062. The switch has no default, so a new value of the enumeration
    // would leave the text empty until it gets its own case.
    QString emissao;
    switch (c->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("2"); break;
    case tbBancoEmite: emissao = QStringLiteral("1"); break;
    case tbBancoReemite: emissao = QStringLiteral("4"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("5"); break;
    }

    // The numbering differs from the CNAB 400 one: "DM" is 02 here and 01 in
    // ZUZuBradescoForma::EspecieDetalhe400. Keys are upper case to match the toUpper() of the
    // search, and a kind not listed is sent as "99".
    static const std::map<QString, QString> especies = {
        {QStringLiteral("CH"), QStringLiteral("01")}, {QStringLiteral("DM"), QStringLiteral("02")},
        {QStringLiteral("DMI"), QStringLiteral("03")}, {QStringLiteral("DS"), QStringLiteral("04")},
        {QStringLiteral("DSI"), QStringLiteral("05")}, {QStringLiteral("DR"), QStringLiteral("06")},
        {QStringLiteral("LC"), QStringLiteral("07")}, {QStringLiteral("NCC"), QStringLiteral("08")},
        {QStringLiteral("NCE"), QStringLiteral("09")}, {QStringLiteral("NCI"), QStringLiteral("10")},
        {QStringLiteral("NCR"), QStringLiteral("11")}, {QStringLiteral("NP"), QStringLiteral("12")},
        {QStringLiteral("NPR"), QStringLiteral("13")}, {QStringLiteral("TM"), QStringLiteral("14")},
        {QStringLiteral("TS"), QStringLiteral("15")}, {QStringLiteral("NS"), QStringLiteral("16")},
        {QStringLiteral("RC"), QStringLiteral("17")}, {QStringLiteral("FAT"), QStringLiteral("18")},
        {QStringLiteral("ND"), QStringLiteral("19")}, {QStringLiteral("AP"), QStringLiteral("20")},
        {QStringLiteral("ME"), QStringLiteral("21")}, {QStringLiteral("PC"), QStringLiteral("22")},
        {QStringLiteral("NF"), QStringLiteral("23")}, {QStringLiteral("DD"), QStringLiteral("24")},
        {QStringLiteral("CPR"), QStringLiteral("25")}};
    const auto esp = especies.find(t->EspecieDoc.toUpper());
    const QString especie = esp != especies.end() ? esp->second : QStringLiteral("99");

    // Each flag drives three fields together (code, date and amount), so a record never shows a
    // date or an amount beside a code that says there is none.
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // The default "3" with zero days stands for no protest. A valid date and a positive day count
    // are both needed to replace it; then "1" marks calendar days and "2" the other way of
    // counting.
    QString codProtesto = QStringLiteral("3");
    int diasProtesto = 0;
    if (t->DataProtesto().isValid() && t->DiasDeProtesto() > 0) {
        codProtesto = t->TipoDiasProtesto() == diCorridos ? QStringLiteral("1") : QStringLiteral("2");
        diasProtesto = t->DiasDeProtesto();
    }
    // Works like the protest pair: "2" with zero days unless the write-off date is later than the
    // due date. Due on 10 January with write-off on 9 February gives "1" and 30 days.
    QString codBaixa = QStringLiteral("2");
    int diasBaixa = 0;
    if (t->DataBaixa().isValid() && t->DataBaixa() > t->Vencimento()) {
        codBaixa = QStringLiteral("1");
        diasBaixa = int(t->Vencimento().daysTo(t->DataBaixa()));
        // Position 225 has three digits, hence the limit of 999 days. The check runs before the
        // segments are built.
        TZUZuTitulo::ExigirPrazoBaixa(diasBaixa, fpDiasMaximosBaixa240);
    }

    // Positions 038 to 057 hold wallet, five zeros, eleven digits and check digit, the shape
    // LerRetorno240 looks for when it reads a title back. The enumeration at 058 is written as its
    // ordinal plus one, so reordering CaracTitulo would change the file. At 196 the document
    // number stands in when SeuNumero is empty.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 1).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, mov)
        .number(18, 5, OnlyNumber(c->Agencia())).text(23, 1, Primeiro(c->AgenciaDigito, u'0'))
        .number(24, 12, c->Conta()).text(36, 1, Primeiro(c->ContaDigito, u'0')).blanks(37, 1)
        .number(38, 3, t->Carteira()).zeros(41, 5).number(46, 11, t->NossoNumero())
        .text(57, 1, CalcularDigitoVerificador(t)).text(58, 1, QString::number(int(t->CaracTitulo) + 1))
        .literal(59, QStringLiteral("1")).literal(60, QStringLiteral("1")).literal(61, emissao).literal(62, emissao)
        .text(63, 15, t->NumeroDocumento).date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).zeros(101, 5).literal(106, QStringLiteral("0"))
        .text(107, 2, especie).text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy"))
        .text(118, 1, juros ? QStringLiteral("1") : QStringLiteral("3"))
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0)
        .text(142, 1, desconto ? QStringLiteral("1") : QStringLiteral("0"))
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento))
        .text(196, 25, t->SeuNumero.isEmpty() ? t->NumeroDocumento : t->SeuNumero).text(221, 1, codProtesto)
        .number(222, 2, diasProtesto).text(224, 1, codBaixa).number(225, 3, diasBaixa)
        .literal(228, QStringLiteral("09")).zeros(230, 10).blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    // Punctuation goes first and then the code is split in two fields: "12345-678" gives "12345"
    // and "678". With five digits or fewer the suffix stays blank.
    const QString cep = OnlyNumber(s.CEP);
    // Street, number and complement are joined with single spaces and share 40 positions, so a
    // long street leaves less room for the other two.
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 2).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, mov)
        .text(18, 1, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .number(19, 15, OnlyNumber(s.CNPJCPF)).text(34, 40, s.NomeSacado)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 5, cep.left(5)).text(134, 3, cep.size() > 5 ? cep.right(3) : QString())
        .text(137, 15, s.Cidade).text(152, 2, s.UF).literal(154, QStringLiteral("0")).zeros(155, 15)
        .blanks(170, 40).literal(210, QStringLiteral("000")).zeros(213, 20).blanks(233, 8);

    // The fine runs from its own date, or from the day after the due date.
    const bool multa = t->PercentualMulta > 0;
    // Worked out in every case but written only when there is a fine; without one the record
    // receives a null date and a zero value.
    const QDate dataMulta = t->DataMulta.isValid() ? t->DataMulta : t->Vencimento().addDays(1);
    // Position 075 takes PercentualMulta in hundredths both for a rate and for a fixed amount, so
    // 2.00 is written as 200 either way. The code at 066 is the only thing that tells the bank
    // which of the two it is, and the two must change together.
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 3).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, mov)
        .literal(18, QStringLiteral("0")).zeros(19, 8).zeros(27, 15).literal(42, QStringLiteral("0")).zeros(43, 8)
        // A fixed fine is an amount: code "1", or the bank would charge it as a percentage.
        .zeros(51, 15).text(66, 1, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        .date(67, 8, multa ? dataMulta : QDate(), QStringLiteral("ddMMyyyy"))
        .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 10).blanks(100, 40).blanks(140, 40)
        .blanks(180, 20).zeros(200, 8).zeros(208, 3).zeros(211, 5).blanks(216, 1).zeros(217, 12).blanks(229, 1)
        .blanks(230, 1).blanks(231, 1).blanks(232, 9);

    return p.toString() + CRLF + q.toString() + CRLF + r.toString();
}

QString TZUZuBancoBradesco::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // Takes the list as one entry for the two headers plus one per title, so the size less one is
    // the number of titles. It must run after the last title and before any other entry is added.
    const int n = int(ARemessa.size()) - 1;
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // Records of the batch: its header, three segments per title and this trailer. Two titles give
    // 3 * 2 + 2 = 8.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, 3 * n + 2).zeros(24, 6).zeros(30, 17).zeros(47, 6).zeros(53, 17).zeros(70, 6).zeros(76, 17)
        .zeros(93, 6).zeros(99, 17).blanks(116, 8).blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    // Counts the whole file, so the file header and this record come on top of the batch: two
    // titles give 3 * 2 + 4 = 10. The number of batches is fixed at one, matching the single
    // "0001" batch the other methods write.
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, 3 * n + 4).zeros(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoBradesco::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    // The payee code is written zero-filled over 20 positions at 027, the same place and width
    // that LerRetorno400 compares. The bank's name comes from NomeBancoRemessa and not from
    // fpNome, and the header is record 000001.
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA")).number(27, 20, c->CodigoCedente)
        .text(47, 30, c->Nome).number(77, 3, fpNumero).text(80, 15, NomeBancoRemessa())
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 8).literal(109, QStringLiteral("MX"))
        .number(111, 7, NumeroRemessa).blanks(118, 277).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBancoBradesco::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The refusals come before any record is built, so a title that is turned down leaves the list
    // as it was.
    RecusarOcorrenciaSemCodigo(Ocorrencia400Bradesco(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    // The first line in the detail and four in the message record: a sixth would be lost.
    ExigirLinhasMensagem(t, 5);
    TZUZuCedente* c = Cedente();
    // Both records are numbered from this size: the detail gets it plus one and the message record
    // plus two. It is taken once, before AdicionarRegistro changes the list.
    const int antes = int(ARemessa.size());
    const QString ocorrencia = Ocorrencia400Bradesco(t->OcorrenciaOriginal.Tipo);
    // Wallet, agency and account are turned into numbers because the record gives them other
    // widths than the slip: wallet "09" is written as 009 and agency 1234 as 01234. The check
    // digit still uses the wallet's text.
    const int64_t carteira = ComoInteiro(t->Carteira());
    const int64_t agencia = ComoInteiro(OnlyNumber(c->Agencia()));
    const int64_t conta = ComoInteiro(OnlyNumber(c->Conta()));

    // A bank-issued slip without a number gets its number from the bank.
    QString nosso = t->NossoNumero();
    QString dv;
    // The number's digits padded to eleven, so "123" becomes "00000000123". It serves to recognise
    // a number made up of zeros.
    const QString onze = OnlyNumber(t->NossoNumero()).rightJustified(11, QLatin1Char('0'));
    // There are three cases. An empty number becomes eleven zeros with digit "0"; a number of
    // zeros on a slip issued by the bank keeps its zeros, also with digit "0"; any other number
    // goes with its calculated digit. A digit calculated over zeros would suggest a number that
    // has not been assigned.
    if (t->NossoNumero().isEmpty()) {
        nosso = QString(11, QLatin1Char('0'));
        dv = QStringLiteral("0");
    } else if (c->ResponEmissao == tbBancoEmite && ComoInteiro(onze) == 0) {
        nosso = onze;
        dv = QStringLiteral("0");
    } else {
        dv = CalcularDigitoVerificador(t);
    }

    // The field at 067 takes a rate, so a fixed fine is turned into a percentage of the title:
    // 5.00 on a title of 200.00 gives 2.5, written as 0250. A title without a positive value gives
    // 0 instead of a division by zero.
    double p = t->PercentualMulta;
    if (t->MultaValorFixo)
        p = Positivo(t->ValorDocumento) ? t->PercentualMulta / t->ValorDocumento.toDouble() * 100.0 : 0.0;

    // Set by InstrucaoDetalhe400 through the reference. A value of -1 means that no day count goes
    // with the instruction, and that decides how 157 to 160 are filled below.
    int dias = -1;
    const QString instrucao = InstrucaoDetalhe400(t, ocorrencia, dias);
    const QString especie = EspecieDetalhe400(t->EspecieDoc);

    const TZUZuSacado& s = t->Sacado;
    const QString tipoSacado = TipoPessoa(s.Pessoa, "01", "02", "99");

    // The fields run on to 156, and the instruction area after them is filled apart because its
    // division varies. Wallet, agency, account and digit at 022 to 037 are the values the message
    // record repeats at its end.
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("1")).zeros(2, 19).literal(21, QStringLiteral("0")).number(22, 3, carteira)
        .number(25, 5, agencia).number(30, 7, conta).text(37, 1, c->ContaDigito).text(38, 25, t->SeuNumero)
        .literal(63, QStringLiteral("000")).text(66, 1, t->PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0"))
        .number(67, 4, Centesimos(p)).number(71, 11, nosso).text(82, 1, dv)
        .number(83, 10, Centavos(t->ValorDescontoAntDia))
        .text(93, 1, t->CarteiraEnvio == tceBanco ? QStringLiteral("1") : QStringLiteral("2")).blanks(94, 1)
        .blanks(95, 10).blanks(105, 1).literal(106, QStringLiteral("2")).blanks(107, 2).literal(109, ocorrencia)
        .text(111, 10, t->NumeroDocumento).date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).zeros(140, 8).text(148, 2, especie)
        .literal(150, QStringLiteral("N")).date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"));
    // Both branches fill the same four positions: a two-character instruction and two digits of
    // days, or one four-character instruction. Either way the next field starts at 161.
    if (dias >= 0)
        d.text(157, 2, instrucao).number(159, 2, dias);
    else
        d.text(157, 4, instrucao);
    // A discount date before 2000 is treated as no date. Only the first message line goes here,
    // with 60 positions; the rest of the lines have 80 each in the message record.
    d.number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate(),
              QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).text(219, 2, tipoSacado).number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado)
        .text(275, 40, QStringList{s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}.join(QLatin1Char(' ')))
        .blanks(315, 12).text(327, 8, OnlyNumber(s.CEP))
        .text(335, 60, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first()).number(395, 6, antes + 1);
    QString registro = d.toString();

    // One line fits in the detail, so the second record exists only from two lines on. Its absence
    // also changes the numbering of the next title.
    if (t->Mensagem.size() >= 2) {
        // Gives an empty text past the end of the list, so a message of two or three lines still
        // fills the whole record.
        auto linha = [t](int n) { return n < t->Mensagem.size() ? t->Mensagem[n] : QString(); };
        FixedRecord m = RegistroCnab(400, QStringLiteral("Mensagem"));
        m.literal(1, QStringLiteral("2")).text(2, 80, linha(1)).text(82, 80, linha(2)).text(162, 80, linha(3))
            .text(242, 80, linha(4));
        // Fills positions 322 to 366, between the last message line (242 plus 80) and the wallet
        // at 367. It has to run at this point to keep the positions in order.
        CamposLivresMensagem400(m);
        // Repeats the identification used in the detail, including the zeros and the "0" digit of
        // a number still to be assigned, so that the messages stay tied to the same title.
        m.number(367, 3, carteira).number(370, 5, agencia).number(375, 7, conta).text(382, 1, c->ContaDigito)
            .number(383, 11, nosso).text(394, 1, dv).number(395, 6, antes + 2);
        registro += CRLF + m.toString();
    }
    // Detail and message go in with one call, after both are complete.
    AdicionarRegistro(ARemessa, registro);
}

void TZUZuBancoBradesco::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // The trailer is made from the list before it joins it, so call this once, after the last
    // title.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// Name written at 080 of the CNAB 400 header. It is kept apart from fpNome, which the messages and
// the bar code use.
QString TZUZuBancoBradesco::NomeBancoRemessa() const
{
    return QStringLiteral("BRADESCO");
}

// Picks what goes at 157 to 160 of the detail. The order decides: protest first, then occurrence
// 31, then write-off, and last the title's two instructions. It returns two characters with a day
// count in dias, or four characters with dias at -1.
QString TZUZuBancoBradesco::InstrucaoDetalhe400(TZUZuTitulo* t, const QString& ocorrencia, int& dias)
{
    const QString i1 = ZeroFill(t->Instrucao1.trimmed(), 2);
    const QString i2 = ZeroFill(t->Instrucao2.trimmed(), 2);
    dias = -1;
    // The date must be later than the due date, so dias is at least 1 and cannot be mistaken for
    // -1. Due on 10 May with protest on 15 May and no first instruction gives "06" and 5, written
    // as "0605"; a first instruction that is filled in takes the place of "06".
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento()) {
        dias = int(t->Vencimento().daysTo(t->DataProtesto()));
        return i1 == QLatin1String("00") ? QStringLiteral("06") : i1;
    }
    // Comes after the protest test and before the write-off, so with occurrence 31 a write-off
    // date has no effect on the instruction.
    if (ocorrencia == QLatin1String("31"))
        return QStringLiteral("9999");
    // Uses the second instruction, where the protest uses the first. The day count has two digits
    // in this layout, hence the limit of 99 set in the constructor.
    if (t->DataBaixa().isValid() && t->DataBaixa() > t->Vencimento()) {
        dias = int(t->Vencimento().daysTo(t->DataBaixa()));
        TZUZuTitulo::ExigirPrazoBaixa(dias, fpDiasMaximosBaixa400);
        return i2;
    }
    // No dates apply, so the two instructions go side by side: "5" and an empty one make "0500".
    return i1 + i2;
}

QString TZUZuBancoBradesco::EspecieDetalhe400(const QString& especieDoc)
{
    return ZUZuBradescoForma::EspecieDetalhe400(especieDoc);
}

// ---------------------------------------------------------------------------
// Bradesco-form pieces shared with the layouts that carry this bank's bar code

namespace ZUZuBradescoForma {

// Works on the caller's calculator and overwrites its settings and result, so nothing should be
// kept in it across a call. The caller joins wallet and number before passing them.
QString DigitoNossoNumero(TZUZuCalcDigito& modulo, const QString& documento)
{
    modulo.CalculoPadrao();
    // The weight limits come after CalculoPadrao, which would otherwise put its own in place.
    modulo.MultiplicadorInicial = 2;
    modulo.MultiplicadorFinal = 7;
    modulo.Documento = documento;
    modulo.Calcular();
    // A sum of 135 leaves 3 and gives 11 - 3 = 8. A sum of 122 leaves 1, which would give the
    // two-digit 10, so "P" is returned. A sum of 121 leaves 0, which would give 11, so "0" is
    // returned.
    const int r = modulo.SomaDigitos % 11;
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

// Agency "123", wallet "09", number "00000000001" and account "12345678" give "0123", "09",
// "00000000001", "2345678" and "0", 25 digits in all. Wallet and number are taken as they come, so
// the caller answers for their 2 and 11 digits.
QString CampoLivre(const QString& agencia, const QString& carteira, const QString& nosso11, const QString& conta)
{
    // The account is cut to its last seven characters before it is padded, so one that is too long
    // loses its start and never pushes the closing zero.
    return OnlyNumber(agencia).rightJustified(4, QLatin1Char('0')) + carteira + nosso11
        + conta.right(7).rightJustified(7, QLatin1Char('0')) + QLatin1Char('0');
}

// A kind that is not listed comes back unchanged, so a title that already holds a code such as
// "05" keeps it. The search trims spaces but keeps the case, unlike the CNAB 240 one, so "dm" is
// not found.
QString EspecieDetalhe400(const QString& especieDoc)
{
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("OU"), QStringLiteral("99")}};
    const auto esp = especies.find(especieDoc.trimmed());
    return esp != especies.end() ? esp->second : especieDoc;
}

}  // namespace ZUZuBradescoForma

// The widths 6, 13, 6, 13 and 7 add up to 45 and close the stretch from 322 to 366. Another way of
// filling it must end at the same place, because GerarRegistroTransacao400 goes on at 367.
void TZUZuBancoBradesco::CamposLivresMensagem400(FixedRecord& registro)
{
    registro.zeros(322, 6).zeros(328, 13).zeros(341, 6).zeros(347, 13).blanks(360, 7);
}

// Gives the code by which LerRetorno400 decides how to read the reasons. The title's own
// occurrence is read separately from the same two positions.
int TZUZuBancoBradesco::CodigoOcorrenciaMotivos400(const QString& linha)
{
    return Inteiro(linha, 109, 2);
}

void TZUZuBancoBradesco::ValidarCedenteRetorno240(const QString& header)
{
    // The namespace has to be written out: the plain name would find this member, which hides the
    // function of the same name and does not take two arguments.
    ZUZuLayout::ValidarCedenteRetorno240(this, header);
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoBradesco::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // Needs at least one line in the list. The bank is checked right after, before the slip object
    // or the payee is changed.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    const QString codigoEmpresa = Campo(h, 27, 20).trimmed();
    const QString nomeCedente = Campo(h, 47, 30).trimmed();
    b->NumeroArquivo = Inteiro(h, 109, 5);
    b->DataArquivo = DataDDMMAA(h, 95);
    b->DataCreditoLanc = DataDDMMAA(h, 380);

    // The payee's agency, account and document are taken from the second line, not from the
    // header. A file with a header alone gives an empty text here, and the fields below are cut
    // from that.
    const QString segunda = ARetorno.size() > 1 ? ARetorno[1] : QString();
    // The remittance writes the agency with five digits from 025; reading four from 026 skips the
    // leading zero.
    const QString agencia = Campo(segunda, 26, fpTamanhoAgencia).trimmed();
    const QString conta = Campo(segunda, 30, fpTamanhoConta).trimmed();
    const QString digitoConta = Campo(segunda, 37, 1);
    const int tipoInscricao = Inteiro(segunda, 2, 2);
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(segunda, 4, 14), PessoaDoArquivo(tipoInscricao));

    // Agency and account are checked first, then the company code, unless the payee is to be read
    // from the file. Both checks come before the title list is cleared, so a refused file leaves
    // the titles already loaded in place.
    ValidarDadosRetorno(agencia, conta);
    // The payee code is filled to 20 digits to match the way the header carries it. When
    // LeCedenteRetorno is set there is nothing to compare with, because the file supplies the
    // payee.
    if (!b->LeCedenteRetorno && codigoEmpresa != ZeroFill(c->CodigoCedente, 20))
        RaiseBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    // The kind of person is set before the document, and also when the rest of the payee is kept
    // as it was.
    c->setTipoInscricao(PessoaDoArquivo(tipoInscricao));
    if (b->LeCedenteRetorno) {
        // A document refused with EZUZuBoletoException is passed over, and code, name, agency and
        // account are still taken from the file.
        try {
            c->setCNPJCPF(inscricao);
        } catch (const EZUZuBoletoException&) {
        }
        c->CodigoCedente = codigoEmpresa;
        c->Nome = nomeCedente;
        c->setAgencia(agencia);
        // No agency digit is read from the detail line, so a fixed "0" replaces whatever the payee
        // had.
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(conta);
        c->ContaDigito = digitoConta;
    }

    b->ListadeBoletos().Clear();
    // Leaves out the first and last lines, the header and the trailer; of the lines between them
    // only those of type "1" become titles. An empty range is fine and gives no titles.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        // The document number is read from 117, while the remittance writes it at 111: the return
        // record has its own positions and cannot be worked out from GerarRegistroTransacao400.
        t->NumeroDocumento = Campo(l, 117, 10);
        t->setCarteira(Campo(l, 22, 3));
        t->setNossoNumero(Campo(l, 71, 11));
        // Has to come before the reasons, because their descriptions are looked up by
        // OcorrenciaOriginal.Tipo.
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        const int cod = CodigoOcorrenciaMotivos400(l);

        // Adds the raw code and its text together, so entry n of one list always describes entry n
        // of the other.
        auto adicionar = [t, this](const QString& motivo, int codigo) {
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, codigo));
        };
        // A protest confirmation carries one letter at 295 in place of numeric reasons. A value
        // other than "A" is described as discarded.
        if (cod == 19) {
            const QString ch = Campo(l, 295, 1);
            t->MotivoRejeicaoComando.append(ch);
            t->DescricaoMotivoRejeicaoComando.append(ch == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                              : QStringLiteral("D - Desprezado"));
        } else {
            // Five reasons of two characters each, at 319, 321, 323, 325 and 327.
            for (int k = 0; k < 5; ++k) {
                const QString motivo = Campo(l, 319 + 2 * k, 2);
                const int m = StrToIntStrict(motivo);
                // The first reason is recorded even when it is zero, so each title that takes this
                // path has at least one entry. For the six codes named here zero has a text in the
                // tables: occurrence 02 with reason 00 reads "00-Ocorrencia aceita". For other
                // codes zero becomes "Sem Motivo".
                if (k == 0) {
                    if (cod == 2 || cod == 6 || cod == 9 || cod == 10 || cod == 15 || cod == 17 || m != 0) {
                        adicionar(motivo, m);
                    } else {
                        t->MotivoRejeicaoComando.append(QStringLiteral("00"));
                        t->DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
                    }
                } else if (m != 0) {
                    adicionar(motivo, m);
                }
            }
        }

        t->DataOcorrencia = DataDDMMAA(l, 111);
        // A due date whose day is "00" was not informed, so the title keeps the one it has.
        if (Campo(l, 147, 2) != QLatin1String("00"))
            t->setVencimento(DataDDMMAA(l, 147));
        // Zeros mean that no credit was made, and DataCredito is then left alone.
        if (Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        // Reads the remaining amounts of the line with the helper from the shared layout code.
        LerValoresDetalhe400(t, l);
    }
}

void TZUZuBancoBradesco::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    // The bank is checked first. Date and number of the file come next, and
    // ValidarCedenteRetorno240 runs before the payee is changed or the title list is cleared.
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    const QString nome = Campo(h, 73, 30).trimmed();
    const QString inscricao = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    const QString convenio = Campo(h, 33, 20).trimmed();
    ValidarCedenteRetorno240(h);
    // The kind first: the number is checked as what it is.
    c->setTipoInscricao(PessoaDoArquivo(Inteiro(h, 18, 1)));
    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        c->setCNPJCPF(inscricao);
        c->Convenio = convenio;
    }

    b->ListadeBoletos().Clear();
    // Carries the current title from one line to the next, because a title is spread over several
    // segments.
    TZUZuTitulo* t = nullptr;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // Type "3" marks the detail lines; the batch header and batch trailer between them are
        // passed over.
        if (Campo(l, 8, 1) != QLatin1String("3"))
            continue;
        if (Campo(l, 14, 1) == QLatin1String("T")) {
            // Segment T opens a new title, and the lines after it add to that title until the next
            // T arrives.
            t = b->CriarTituloNaLista();
            t->SeuNumero = Campo(l, 106, 25);
            t->NumeroDocumento = Campo(l, 59, 15);
            t->setCarteira(Campo(l, 58, 1));
            // An invalid date in the file leaves the title's due date as it was created.
            const QDate venc = DataDDMMAAAA(l, 74);
            if (venc.isValid())
                t->setVencimento(venc);
            t->ValorDocumento = Valor(l, 82, 15);
            // The field as segment P writes it (wallet, five zeros, the eleven digits and the
            // check digit) gives the title its eleven digits; any other text is read at its start.
            const QString campo = Campo(l, 38, 20);
            const QString onze = campo.mid(8, 11);
            // The text "009", "00000", "00000000123" and a check digit passes: the wallet is
            // numeric, five zeros follow, and eleven digits come after them, so the title gets
            // "00000000123". If one of the tests fails, the first eleven characters from 038 are
            // used instead.
            const bool comoARemessa = OnlyNumber(campo.left(3)) == campo.left(3) && campo.mid(3, 5) == QLatin1String("00000")
                                      && onze.size() == 11 && OnlyNumber(onze) == onze;
            t->setNossoNumero(comoARemessa ? onze : Campo(l, 38, 11));
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            // The occurrence is read before the reasons so that LerMotivosSegmentoT finds it
            // already set on the title.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            LerMotivosSegmentoT(this, t, l, 222, false);
        } else if (t) {
            LerValoresSegmentoU(t, l);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        }
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoBradesco::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // The layout comes from LayoutRemessa, also for codes found in a return file, so it must match
    // the file: code 15 gives toRetornoBaixadoFrancoPagamento under c240 and
    // toRetornoLiquidadoEmCartorio otherwise.
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia, cnab240 ? &Pares240Bradesco() : &Pares400Bradesco(), ParesComunsBradesco());
}

QString TZUZuBancoBradesco::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // Uses the same choice of tables as CodOcorrenciaToTipo, since a code found in one layout can
    // mean something else in the other.
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return CodigoDaOcorrencia(TipoOcorrencia, cnab240 ? &Pares240Bradesco() : &Pares400Bradesco(), ParesComunsBradesco());
}

QString TZUZuBancoBradesco::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // Goes from type to code and from code to text, so the description depends on both pairs of
    // tables agreeing. A code that is not a number turns into 0, which has no row in them.
    const int cod = TipoOCorrenciaToCod(TipoOcorrencia).toInt();
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TextoDaOcorrencia(cod, cnab240 ? &Descricoes240Bradesco() : &Descricoes400Bradesco(), DescricoesComunsBradesco());
}

// Turns a remittance code back into its type, following the CNAB 400 numbering whatever
// LayoutRemessa says: 18 and 19 are the protest cancellations here, which CNAB 240 writes as 10
// and 11. A code without a case is taken as a registration.
TZUZuTipoOcorrencia TZUZuBancoBradesco::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 3: return toRemessaProtestoFinsFalimentares;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarControleParticipante;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return toRemessaCancelarInstrucaoProtesto;
    case 22: return toRemessaTransfCessaoCreditoIDProd10;
    case 23: return toRemessaTransferenciaCarteira;
    case 24: return toRemessaDevTransferenciaCarteira;
    case 31: return toRemessaOutrasOcorrencias;
    case 68: return toRemessaAcertarRateioCredito;
    case 69: return toRemessaCancelarRateioCredito;
    default: return toRemessaRegistrar;
    }
}

// The type selects a table and the reason number a row in it. Long tables have their own functions
// and the short ones sit in the map below; a type should be in one place only, because the switch
// is consulted first.
QString TZUZuBancoBradesco::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    // The rows with key 0 belong to occurrences 06, 09, 10, 15 and 17 of CNAB 400, for which
    // LerRetorno400 looks up a zero reason. Taking one out would change the text shown for an
    // ordinary payment or write-off.
    static const std::map<TZUZuTipoOcorrencia, Motivos> curtos = {
        {toRetornoBaixadoInstAgencia,
         {{0, QStringLiteral("00-Baixado conforme instrucoes na agencia")}, {14, QStringLiteral("14-Titulo protestado")},
          {15, QStringLiteral("15-Titulo excluido")},
          {16, QStringLiteral("16-Titulo baixado pelo banco por decurso de prazo")},
          {20, QStringLiteral("20-Titulo baixado e transferido para desconto")}}},
        {toRetornoBaixadoViaArquivo,
         {{0, QStringLiteral("00-Ocorrencia aceita")}, {10, QStringLiteral("10=Baixa comandada pelo cliente")}}},
        {toRetornoBaixaRejeitada,
         {{4, QStringLiteral("04-Codigo de ocorrencia nao permitido para a carteira")},
          {7, QStringLiteral("07-Agencia\\Conta\\Digito invalidos")}, {8, QStringLiteral("08-Nosso numero invalido")},
          {10, QStringLiteral("10-Carteira invalida")},
          {15, QStringLiteral("15-Carteira\\Agencia\\Conta\\NossoNumero invalidos")},
          {40, QStringLiteral("40-Titulo com ordem de protesto emitido")},
          {42, QStringLiteral("42-Codigo para baixa/devolucao via Telebradesco invalido")},
          {60, QStringLiteral("60-Movimento para titulo nao cadastrado")},
          {77, QStringLiteral("70-Transferencia para desconto nao permitido para a carteira")},
          {85, QStringLiteral("85-Titulo com pagamento vinculado")}}},
        {toRetornoDesagendamentoDebitoAutomatico,
         {{81, QStringLiteral("81-Tentativas esgotadas, baixado")},
          {82, QStringLiteral("82-Tentativas esgotadas, pendente")},
          {83, QStringLiteral("83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação")},
          {84, QStringLiteral("84-Cancelado pelo sacado e baixado, conforme negociação")}}},
        {toRetornoEntradaRejeitaCEPIrregular, {{48, QStringLiteral("48-CEP invalido")}}},
        {toRetornoLiquidado,
         {{0, QStringLiteral("00-Titulo pago com dinheiro")}, {15, QStringLiteral("15-Titulo pago com cheque")},
          {42, QStringLiteral("42-Rateio nao efetuado")}}},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro,
         {{0, QStringLiteral("00-Pago com dinheiro")}, {15, QStringLiteral("15-Pago com cheque")}}},
        {toRetornoLiquidadoEmCartorio,
         {{0, QStringLiteral("00-Pago com dinheiro")}, {15, QStringLiteral("15-Pago com cheque")}}},
        {toRetornoOcorrenciasDoSacado,
         {{78, QStringLiteral("78-Sacado alega que faturamento e indevido")},
          {116, QStringLiteral("116-Sacado aceita/reconhece o faturamento")}}},
    };
    // Stays null for a type with no table in either place, and MotivoOuOutros receives it that way
    // together with the number.
    const Motivos* tabela = nullptr;
    switch (t) {
    case toRetornoAlteracaoOutrosDadosRejeitada: tabela = &MotivosAlteracaoRejeitada(); break;
    case toRetornoComandoRecusado: tabela = &MotivosComandoRecusado(); break;
    case toRetornoDebitoTarifas: tabela = &MotivosDebitoTarifas(); break;
    case toRetornoRegistroConfirmado: tabela = &MotivosRegistroConfirmado(); break;
    case toRetornoRegistroRecusado: tabela = &MotivosRegistroRecusado(); break;
    default: {
        // find() is used rather than the index operator, which would not compile on a const map
        // and would add an empty table on a plain one.
        const auto it = curtos.find(t);
        if (it != curtos.end())
            tabela = &it->second;
    }
    }
    return MotivoOuOutros(tabela, CodMotivo);
}
