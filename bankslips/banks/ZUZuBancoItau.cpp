/*
 * Implements the layouts of bank 341: check digit, printed fields, barcode free field, remittance
 * records in CNAB 240 and CNAB 400, and the reading of both return files into the slip's title
 * list. A CNAB 240 remittance must run header, titles, trailer, because the header clears the
 * running counters, each title advances them and the trailer writes them out and clears them
 * again. CNAB 400 keeps no counter and numbers its records from the size of the list being built.
 * On return files, the occurrence code sets the title's occurrence type, and that type decides
 * which reason table gives meaning to a rejection number. Occurrence tables come as one set shared
 * by both layouts plus a small set per layout, chosen by the slip's LayoutRemessa.
 */
#include "bankslips/banks/ZUZuBancoItau.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace {

// Pads with zeros on the left, so "123" becomes "00000123". A number longer than eight characters
// comes back whole, not cut, and would then shift the fixed positions used by
// MontarCampoNossoNumero and lengthen the barcode's free field.
QString NossoNumero8(TZUZuTitulo* t)
{
    return t->NossoNumero().rightJustified(8, QLatin1Char('0'));
}

// Gives the two-digit movement written at column 16 of each CNAB 240 segment. A type without a
// case falls to "01", the same code as a plain registration, so the result alone can't tell the
// two apart; that is why GerarRegistroTransacao240 hands both the code and the title to
// RecusarOcorrenciaSemCodigo before it builds a record.
QString Movimento240Itau(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaSustarProtesto: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    default: return QStringLiteral("01");
    }
}

// CNAB 400 counterpart of Movimento240Itau, kept apart because the layouts don't share all their
// codes: "10" stands for toRemessaNaoProtestar here and for toRemessaCancelarInstrucaoProtesto in
// CNAB 240. It knows more types than the 240 switch, and the rest give "01" here too. A new
// occurrence has to be added to each layout that supports it.
QString Ocorrencia400Itau(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaSustarProtesto: return QStringLiteral("18");
    case toRemessaAlterarSeuNumero: return QStringLiteral("08");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("07");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaProtestoFinsFalimentares: return QStringLiteral("11");
    case toRemessaBaixaporPagtoDiretoCedente: return QStringLiteral("34");
    case toRemessaCancelarInstrucao: return QStringLiteral("35");
    case toRemessaAlterarVencSustarProtesto: return QStringLiteral("37");
    case toRemessaCedenteDiscordaSacado: return QStringLiteral("38");
    case toRemessaCedenteSolicitaDispensaJuros: return QStringLiteral("47");
    case toRemessaOutrasAlteracoes: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Holds just the return codes that CNAB 400 has beyond the shared ones. None of them appears in
// ParesComunsItau, so the order in which the two tables are searched doesn't change a result; keep
// them disjoint when adding a code.
const TabelaOcorrencias& Pares400Itau()
{
    // Built on the first call and alive until the program ends, so the reference and the address
    // taken from it by the lookup methods stay valid. The other table functions below work the
    // same way.
    static const TabelaOcorrencias v = {
        {7, toRetornoLiquidadoParcialmente}, {59, toRetornoBaixaCreditoCCAtravesSispag},
        {64, toRetornoEntradaConfirmadaRateioCredito}, {65, toRetornoChequePendenteCompensacao},
        {69, toRetornoChequeDevolvido}, {71, toRetornoEntradaRegistradaAguardandoAvaliacao},
        {72, toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp}, {73, toRetornoConfirmacaoEntradaCobrancaSimples},
        {76, toRetornoChequeCompensado}};
    return v;
}

// The CNAB 240 addition to the shared codes. Code 94 is therefore known when the slip's
// LayoutRemessa is c240 and is missing from both tables searched for CNAB 400.
const TabelaOcorrencias& Pares240Itau()
{
    static const TabelaOcorrencias v = {{94, toRetornoConfirmaRecebimentoInstrucaoNaoNegativar}};
    return v;
}

// Codes that mean the same in both layouts. Every code here has its text in DescricoesComunsItau,
// and the two must be extended together: TipoOcorrenciaToDescricao goes from type to code through
// this table and then looks the code up in the other. Gaps such as 7 or 59 are codes held by the
// CNAB 400 table.
const TabelaOcorrencias& ParesComunsItau()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {4, toRetornoAlteracaoDadosNovaEntrada},
        {5, toRetornoAlteracaoDadosBaixa}, {6, toRetornoLiquidado}, {8, toRetornoLiquidadoEmCartorio},
        {9, toRetornoBaixaSimples}, {10, toRetornoBaixaPorTerSidoLiquidado}, {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado},
        {15, toRetornoBaixaRejeitada}, {16, toRetornoInstrucaoRejeitada}, {17, toRetornoAlteracaoDadosRejeitados},
        {18, toRetornoCobrancaContratual}, {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {21, toRetornoRecebimentoInstrucaoNaoProtestar},
        {23, toRetornoEncaminhadoACartorio}, {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
        {25, toRetornoAlegacaoDoSacado}, {26, toRetornoTarifaAvisoCobranca}, {27, toRetornoTarifaExtratoPosicao},
        {28, toRetornoTarifaDeRelacaoDasLiquidacoes}, {29, toRetornoTarifaDeManutencaoDeTitulosVencidos},
        {30, toRetornoDebitoTarifas}, {32, toRetornoBaixaPorProtesto}, {33, toRetornoCustasProtesto},
        {34, toRetornoCustasSustacao}, {35, toRetornoCustasCartorioDistribuidor}, {36, toRetornoCustasEdital},
        {37, toRetornoTarifaEmissaoBoletoEnvioDuplicata}, {38, toRetornoTarifaInstrucao},
        {39, toRetornoTarifaOcorrencias}, {40, toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata},
        {41, toRetornoDebitoMensalTarifasExtradoPosicao}, {42, toRetornoDebitoMensalTarifasOutrasInstrucoes},
        {43, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos},
        {44, toRetornoDebitoMensalTarifasOutrasOcorrencias}, {45, toRetornoDebitoMensalTarifasProtestos},
        {46, toRetornoDebitoMensalTarifasSustacaoProtestos}, {47, toRetornoBaixaTransferenciaParaDesconto},
        {48, toRetornoCustasSustacaoJudicial}, {51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira},
        {52, toRetornoTarifaMensalBaixasCarteira}, {53, toRetornoTarifaMensalBaixasBancosCorrespCarteira},
        {54, toRetornoTarifaMensalLiquidacoesCarteira}, {55, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira},
        {56, toRetornoCustasIrregularidade}, {57, toRetornoInstrucaoCancelada},
        {60, toRetornoEntradaRejeitadaCarne}, {61, toRetornoTarifaEmissaoAvisoMovimentacaoTitulos},
        {62, toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos}, {63, toRetornoTituloSustadoJudicialmente},
        {74, toRetornoInstrucaoNegativacaoExpressaRejeitada},
        {75, toRetornoConfRecebimentoInstEntradaNegativacaoExpressa},
        {77, toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa},
        {78, toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa},
        {79, toRetornoNegativacaoExpressaInformacional}, {80, toRetornoConfEntradaNegativacaoExpressaTarifa},
        {82, toRetornoConfCancelamentoNegativacaoExpressaTarifa},
        {83, toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa},
        {85, toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica},
        {86, toRetornoTarifaEmailCobrancaAtivaEletronica}, {87, toRetornoTarifaSMSCobrancaAtivaEletronica},
        {88, toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica},
        {89, toRetornoTarifaMensalEmailCobrancaAtivaEletronica}, {90, toRetornoTarifaMensalSMSCobrancaAtivaEletronica},
        {91, toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa},
        {92, toRetornoTarifaMensalCancelamentoNegativacaoExpressa},
        {93, toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao}};
    return v;
}

// Texts for exactly the codes in Pares400Itau. The key is the plain number while the text carries
// its own two-digit prefix, so 7 finds "07-..." and a caller need not add the code in front.
const TabelaTextos& Descricoes400Itau()
{
    static const TabelaTextos m = {
        {7, QStringLiteral("07-Liquidação Parcial – Cobrança Inteligente")},
        {59, QStringLiteral("59-Baixa Por Crédito em C/C Através do Sispag")},
        {64, QStringLiteral("64-Entrada Confirmada com Rateio de Crédito")},
        {65, QStringLiteral("65-Pagamento com Cheque – Aguardando Compensação")},
        {69, QStringLiteral("69-Cheque Devolvido")},
        {71, QStringLiteral("71-Entrada Registrada, Aguardando Avaliação")},
        {72, QStringLiteral("72-Baixa Por Crédito em C/C Através do Sispag sem Título Correspondente")},
        {73, QStringLiteral("73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual")},
        {76, QStringLiteral("76-Cheque Compensado")}};
    return m;
}

// Partner of Pares240Itau, used in place of Descricoes400Itau when the layout is c240.
const TabelaTextos& Descricoes240Itau()
{
    static const TabelaTextos m = {
        {94, QStringLiteral("94-Confirma Recebimento de Instrução de não Negativar")}};
    return m;
}

// Has the same key set as ParesComunsItau. A type mapped there but absent here would turn into a
// code with no text of its own in this table.
const TabelaTextos& DescricoesComunsItau()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Entrada Confirmada")},
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {4, QStringLiteral("04-Alteração de Dados - Nova Entrada ou Alteração/Exclusão de Dados Acatada")},
        {5, QStringLiteral("05-Alteração de Dados - Baixa")},
        {6, QStringLiteral("06-Liquidação Normal")},
        {8, QStringLiteral("08-Liquidação em Cartório")},
        {9, QStringLiteral("09-Baixa Simples")},
        {10, QStringLiteral("10-Baixa por Ter Sido Liquidado")},
        {11, QStringLiteral("11-Em Ser")},
        {12, QStringLiteral("12-Abatimento Concedido")},
        {13, QStringLiteral("13-Abatimento Cancelado")},
        {14, QStringLiteral("14-Vencimento Alterado")},
        {15, QStringLiteral("15-Baixas Rejeitadas")},
        {16, QStringLiteral("16-Instruções Rejeitadas")},
        {17, QStringLiteral("17-Alteração/Exclusão de Dados Rejeitados")},
        {18, QStringLiteral("18-Cobrança Contratual - Instruções/Alterações Rejeitadas/Pendentes")},
        {19, QStringLiteral("19-Confirma Recebimento de Instrução de Protesto")},
        {20, QStringLiteral("20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa")},
        {21, QStringLiteral("21-Confirma Recebimento de Instrução de Não Protestar")},
        {23, QStringLiteral("23-Título Enviado a Cartório/Tarifa")},
        {24, QStringLiteral("24-Instrução de Protesto Rejeitada / Sustada / Pendente")},
        {25, QStringLiteral("25-Alegações do Sacado")},
        {26, QStringLiteral("26-Tarifa de Aviso de Cobrança")},
        {27, QStringLiteral("27-Tarifa de Extrato Posição")},
        {28, QStringLiteral("28-Tarifa de Relação das Liquidações")},
        {29, QStringLiteral("29-Tarifa de Manutenção de Títulos Vencidos")},
        {30, QStringLiteral("30-Débito Mensal de Tarifas (Para Entradas e Baixas)")},
        {32, QStringLiteral("32-Baixa por ter sido Protestado")},
        {33, QStringLiteral("33-Custas de Protesto")},
        {34, QStringLiteral("34-Custas de Sustação")},
        {35, QStringLiteral("35-Custas de Cartório Distribuidor")},
        {36, QStringLiteral("36-Custas de Edital")},
        {37, QStringLiteral("37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata")},
        {38, QStringLiteral("38-Tarifa de Instrução")},
        {39, QStringLiteral("39-Tarifa de Ocorrências")},
        {40, QStringLiteral("40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio de Duplicata")},
        {41, QStringLiteral("41-Débito Mensal de Tarifas - Extrato de Posição")},
        {42, QStringLiteral("42-Débito Mensal de Tarifas - Outras Instruções")},
        {43, QStringLiteral("43-Débito Mensal de Tarifas - Manutenção de Títulos Vencidos")},
        {44, QStringLiteral("44-Débito Mensal de Tarifas - Outras Ocorrências")},
        {45, QStringLiteral("45-Débito Mensal de Tarifas - Protesto")},
        {46, QStringLiteral("46-Débito Mensal de Tarifas - Sustação de Protesto")},
        {47, QStringLiteral("47-Baixa com Transferência para Desconto")},
        {48, QStringLiteral("48-Custas de Sustação Judicial")},
        {51, QStringLiteral("51-Tarifa Mensal Referente a Entradas Bancos Correspondentes na Carteira")},
        {52, QStringLiteral("52-Tarifa Mensal Baixas na Carteira")},
        {53, QStringLiteral("53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira")},
        {54, QStringLiteral("54-Tarifa Mensal de Liquidações na Carteira")},
        {55, QStringLiteral("55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira")},
        {56, QStringLiteral("56-Custas de Irregularidade")},
        {57, QStringLiteral("57-Instrução Cancelada")},
        {60, QStringLiteral("60-Entrada Rejeitada Carnê")},
        {61, QStringLiteral("61-Tarifa Emissão Aviso de Movimentação de Títulos")},
        {62, QStringLiteral("62-Débito Mensal de Tarifa - Aviso de Movimentação de Títulos")},
        {63, QStringLiteral("63-Título Sustado Judicialmente")},
        {74, QStringLiteral("74-Instrução de Negativação Expressa Rejeitada")},
        {75, QStringLiteral("75-Confirma o Recebimento de Instrução de Entrada em Negativação Expressa")},
        {77, QStringLiteral("77-Confirma o Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa")},
        {78, QStringLiteral("78-Confirma o Recebimento de Instrução de Cancelamento da Negativação Expressa")},
        {79, QStringLiteral("79-Negativação Expressa Informacional")},
        {80, QStringLiteral("80-Confirmação de Entrada em Negativação Expressa – Tarifa")},
        {82, QStringLiteral("82-Confirmação o Cancelamento de Negativação Expressa - Tarifa")},
        {83, QStringLiteral("83-Confirmação da Exclusão/Cancelamento da Negativação Expressa por Liquidação - Tarifa")},
        {85, QStringLiteral("85-Tarifa por Boleto (até 03 Envios) Cobrança Ativa Eletrônica")},
        {86, QStringLiteral("86-Tarifa E-mail Cobrança Ativa Eletrônica")},
        {87, QStringLiteral("87-Tarifa SMS Cobrança Ativa Eletrônica")},
        {88, QStringLiteral("88-Tarifa Mensal por Boleto (até 03 Envios) Cobrança Ativa Eletrônica")},
        {89, QStringLiteral("89-Tarifa Mensal E-mail Cobrança Ativa Eletrônica")},
        {90, QStringLiteral("90-Tarifa Mensal SMS Cobrança Ativa Eletrônica")},
        {91, QStringLiteral("91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa")},
        {92, QStringLiteral("92-Tarifa Mensal de Cancelamento de Negativação Expressa")},
        {93, QStringLiteral("93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação")}};
    return m;
}

// Picks the reason table by occurrence type, because the same number means different things under
// different occurrences: 4 is an invalid state abbreviation for a refused change, but a duplicated
// bank number for a refused write-off. The result points to static storage, so the caller must not
// free it, or is null when the occurrence has no reasons. The tables are all built on the first
// call, whichever type is asked for.
const Motivos* TabelaMotivos(TZUZuTipoOcorrencia t)
{
    // Reasons of four digits. LerRetorno400 must read them from a single four-character field at
    // column 302; read two digits at a time, 1313 would become two unrelated numbers. The texts
    // that end in a colon are kept as they are, without the date or amount they announce.
    static const Motivos alegacao = {
        {1313, QStringLiteral("SOLICITA A PRORROGAÇÃO DO VENCIMENTO E/OU A DISPENSA DOS JUROS")},
        {1321, QStringLiteral("SOLICITA A DISPENSA DOS JUROS DE MORA")},
        {1339, QStringLiteral("NÃO RECEBEU A MERCADORIA")},
        {1347, QStringLiteral("A MERCADORIA CHEGOU ATRASADA")},
        {1354, QStringLiteral("A MERCADORIA CHEGOU AVARIADA")},
        {1362, QStringLiteral("A MERCADORIA CHEGOU INCOMPLETA")},
        {1370, QStringLiteral("A MERCADORIA NÃO CONFERE COM O PEDIDO")},
        {1388, QStringLiteral("A MERCADORIA ESTÁ À DISPOSIÇÃO")},
        {1396, QStringLiteral("DEVOLVEU A MERCADORIA")},
        {1404, QStringLiteral("NÃO RECEBEU A FATURA")},
        {1412, QStringLiteral("A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL")},
        {1420, QStringLiteral("O PEDIDO DE COMPRA FOI CANCELADO")},
        {1438, QStringLiteral("A DUPLICATA FOI CANCELADA")},
        {1446, QStringLiteral("QUE NADA DEVE OU COMPROU")},
        {1453, QStringLiteral("QUE MANTÉM ENTENDIMENTOS COM O SACADOR")},
        {1461, QStringLiteral("QUE PAGARÁ O TÍTULO EM:")},
        {1479, QStringLiteral("QUE PAGOU O TÍTULO DIRETAMENTE AO CEDENTE EM:")},
        {1487, QStringLiteral("QUE PAGARÁ O TÍTULO DIRETAMENTE AO CEDENTE EM:")},
        {1495, QStringLiteral("QUE O VENCIMENTO CORRETO É:")},
        {1503, QStringLiteral("QUE TEM DESCONTO OU ABATIMENTO DE:")},
        {1719, QStringLiteral("SACADO NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO")},
        {1727, QStringLiteral("SACADO ESTÁ EM REGIME DE CONCORDATA")},
        {1735, QStringLiteral("SACADO ESTÁ EM REGIME DE FALÊNCIA")},
        {1750, QStringLiteral("SACADO SE RECUSA A PAGAR JUROS BANCÁRIOS")},
        {1768, QStringLiteral("SACADO SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA")},
        {1776, QStringLiteral("NÃO FOI POSSÍVEL A ENTREGA DO BOLETO AO SACADO")},
        {1784, QStringLiteral("BOLETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO")},
        {1792, QStringLiteral("BOLETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO")},
        {1800, QStringLiteral("BOLETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO")},
        {1818, QStringLiteral("BOLETO NÃO RETIRADO PELO SACADO. REENVIADO PELO CORREIO PARA CARTEIRAS COM EMISSÃO PELO BANCO")},
        {1826, QStringLiteral("ENDEREÇO DE E-MAIL INVÁLIDO/COBRANÇA MENSAGEM. BOLETO ENVIADO PELO CORREIO")}};
    // Two-digit reasons for refused changes. In a CNAB 400 return up to four of them arrive side
    // by side, starting at column 378.
    static const Motivos alteracao = {
        {2, QStringLiteral("AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO")},
        {4, QStringLiteral("SIGLA DO ESTADO INVÁLIDA")},
        {5, QStringLiteral("DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO")},
        {6, QStringLiteral("VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA")},
        {8, QStringLiteral("NOME DO SACADO COM O MESMO CONTEÚDO")},
        {9, QStringLiteral("AGÊNCIA/CONTA INCORRETA")},
        {11, QStringLiteral("CEP INVÁLIDO")},
        {13, QStringLiteral("SEU NÚMERO COM O MESMO CONTEÚDO")},
        {16, QStringLiteral("ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS")},
        {21, QStringLiteral("AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO")},
        {53, QStringLiteral("INSTRUÇÃO COM O MESMO CONTEÚDO")},
        {54, QStringLiteral("DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO")},
        {55, QStringLiteral("ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)")},
        {56, QStringLiteral("CNPJ/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO")},
        {57, QStringLiteral("PRAZO DE VENCIMENTO INFERIOR A 15 DIAS")},
        {60, QStringLiteral("VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL")},
        {61, QStringLiteral("TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA")},
        {66, QStringLiteral("ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL")},
        {81, QStringLiteral("ALTERAÇÃO BLOQUEADA - TÍTULO COM NEGATIVAÇÃO EXPRESSA / PROTESTO")}};
    // Shares low numbers with other tables under different meanings, so it must not be merged with
    // them: 6 here is a title that isn't registered, while 6 in the table of refused instructions
    // is a bank number of zeros.
    static const Motivos baixaRejeitada = {
        {1, QStringLiteral("CARTEIRA/Nº NÚMERO NÃO NUMÉRICO")},
        {4, QStringLiteral("NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO")},
        {5, QStringLiteral("SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO")},
        {6, QStringLiteral("SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA")},
        {7, QStringLiteral("COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA")},
        {8, QStringLiteral("SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING")}};
    // Each text ends by saying whether the cheque may be presented again. That answer exists just
    // as part of the text, so code that needs it as a value would have to hold it separately.
    static const Motivos chequeDevolvido = {
        {11, QStringLiteral("CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {12, QStringLiteral("CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {13, QStringLiteral("CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {14, QStringLiteral("PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {20, QStringLiteral("FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {21, QStringLiteral("CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {22, QStringLiteral("DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURA - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {23, QStringLiteral("CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {24, QStringLiteral("BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {25, QStringLiteral("CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {28, QStringLiteral("CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO OCASIONADA POR FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {29, QStringLiteral("CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO PELO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {30, QStringLiteral("FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {31, QStringLiteral("ERRO FORMAL (SEM DATA DE EMISSÃO, COM O MÊS GRAFADO NUMERICAMENTE, AUSÊNCIA DE ASSINATURA, NÃO-REGISTRO DO VALOR POR EXTENSO) - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {32, QStringLiteral("AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {33, QStringLiteral("DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {34, QStringLiteral("CHEQUE APRESENTADO POR ESTABELECIMENTO BANCÁRIO QUE NÃO O INDICADO NO CRUZAMENTO EM PRETO, SEM O ENDOSSO-MANDATO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {35, QStringLiteral("CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO (\"CHEQUE UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {36, QStringLiteral("CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {40, QStringLiteral("MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {41, QStringLiteral("CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {42, QStringLiteral("CHEQUE NÃO-COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {43, QStringLiteral("CHEQUE, DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 OU 34, NÃO-PASSÍVEL DE REAPRESENTAÇÃO EM VIRTUDE DE PERSISTIR O MOTIVO DA DEVOLUÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {44, QStringLiteral("CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {45, QStringLiteral("CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO E UTILIZAÇÃO DE RECURSOS FINANCEIROS DO TESOURO NACIONAL MEDIANTE ORDEM BANCÁRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")},
        {48, QStringLiteral("CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO, DEVENDO SER DEVOLVIDO A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: SIM")},
        {49, QStringLiteral("REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO PELOS MOTIVOS 12, 13, 14, 20, 25, 28, 30, 35, 43, 44 E 45, PODENDO A SUA DEVOLUÇÃO OCORRER A QUALQUER TEMPO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO")}};
    static const Motivos contratual = {
        {16, QStringLiteral("ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA")},
        {40, QStringLiteral("NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS")},
        {41, QStringLiteral("AUTOMATICAMENTE REJEITADA")},
        {42, QStringLiteral("CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE")}};
    // Serves two occurrences, the plain refused entry and the refused entry of a payment booklet,
    // so an edit here changes the texts of both.
    static const Motivos recusa = {
        {3, QStringLiteral("AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO")},
        {4, QStringLiteral("ESTADO - SIGLA DO ESTADO INVÁLIDA")},
        {5, QStringLiteral("DATA VENCIMENTO - PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO")},
        {7, QStringLiteral("VALOR DO TÍTULO - VALOR DO TÍTULO MAIOR QUE 10.000.000,00")},
        {8, QStringLiteral("NOME DO SACADO - NÃO INFORMADO OU DESLOCADO")},
        {9, QStringLiteral("AGÊNCIA/CONTA - AGÊNCIA ENCERRADA")},
        {10, QStringLiteral("LOGRADOURO - NÃO INFORMADO OU DESLOCADO")},
        {11, QStringLiteral("CEP - CEP NÃO NUMÉRICO OU CEP INVÁLIDO")},
        {12, QStringLiteral("SACADOR / AVALISTA - NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)")},
        {13, QStringLiteral("ESTADO/CEP - CEP INCOMPATÍVEL COM A SIGLA DO ESTADO")},
        {14, QStringLiteral("NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA")},
        {15, QStringLiteral("NOSSO NÚMERO - NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO")},
        {18, QStringLiteral("DATA DE ENTRADA - DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA")},
        {19, QStringLiteral("OCORRÊNCIA - OCORRÊNCIA INVÁLIDA")},
        {21, QStringLiteral("AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE")},
        {22, QStringLiteral("CARTEIRA - CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)")},
        {26, QStringLiteral("AGÊNCIA/CONTA - AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA")},
        {27, QStringLiteral("CNPJ INAPTO - CNPJ DO CEDENTE INAPTO")},
        {29, QStringLiteral("CÓDIGO EMPRESA - CATEGORIA DA CONTA INVÁLIDA")},
        {30, QStringLiteral("ENTRADA BLOQUEADA - ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA")},
        {31, QStringLiteral("AGÊNCIA/CONTA - CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)")},
        {35, QStringLiteral("VALOR DO IOF - IOF MAIOR QUE 5%")},
        {36, QStringLiteral("QTDADE DE MOEDA - QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO")},
        {37, QStringLiteral("CNPJ/CPF DO SACADO - NÃO NUMÉRICO OU IGUAL A ZEROS")},
        {42, QStringLiteral("NOSSO NÚMERO - NOSSO NÚMERO FORA DE FAIXA")},
        {52, QStringLiteral("AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE")},
        {53, QStringLiteral("AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM")},
        {54, QStringLiteral("DATA DE VENCIMENTO - BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS")},
        {55, QStringLiteral("DEP/BCO CORRESP - CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA")},
        {56, QStringLiteral("DT VENCTO/BCO CORRESP - VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA")},
        {57, QStringLiteral("DATA DE VENCIMENTO - CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS")},
        {60, QStringLiteral("ABATIMENTO - VALOR DO ABATIMENTO INVÁLIDO")},
        {61, QStringLiteral("JUROS DE MORA - JUROS DE MORA MAIOR QUE O PERMITIDO")},
        {63, QStringLiteral("DESCONTO DE ANTECIPAÇÃO - VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO")},
        {64, QStringLiteral("DATA DE EMISSÃO - DATA DE EMISSÃO DO TÍTULO INVÁLIDA")},
        {65, QStringLiteral("TAXA FINANCTO - TAXA INVÁLIDA (VENDOR)")},
        {66, QStringLiteral("DATA DE VENCTO - INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)")},
        {67, QStringLiteral("VALOR/QTIDADE - VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO")},
        {68, QStringLiteral("CARTEIRA - CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA")},
        {69, QStringLiteral("CARTEIRA - CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO")},
        {70, QStringLiteral("AGÊNCIA/CONTA - CEDENTE NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO")},
        {78, QStringLiteral("AGÊNCIA/CONTA - DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO")},
        {80, QStringLiteral("AGÊNCIA/CONTA - QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO (MÁXIMO DE 30 CONTAS POR TÍTULO)")},
        {81, QStringLiteral("AGÊNCIA/CONTA - CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ")},
        {82, QStringLiteral("DESCONTO/ABATIMENTO - DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO")},
        {83, QStringLiteral("VALOR DO TÍTULO - VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO")},
        {84, QStringLiteral("AGÊNCIA/CONTA - AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO CEDENTE")},
        {85, QStringLiteral("AGÊNCIA/CONTA - AGÊNCIA/CONTA DO CEDENTE É CONTRATUAL / RATEIO DE CRÉDITO NÃO PERMITIDO")},
        {86, QStringLiteral("TIPO DE VALOR - CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM RATEIO DE CRÉDITO")},
        {87, QStringLiteral("AGÊNCIA/CONTA - REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO")},
        {90, QStringLiteral("NRO DA LINHA - COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO OU QUANTIDADE DE LINHAS EXCEDIDAS")},
        {91, QStringLiteral("DADOS DO DDA - DADOS DO SACADO NÃO CORRESPONDEM AOS DADOS DO DDA")},
        {92, QStringLiteral("DATA DE VENCIMENTO - DDA - DATA DE VENCIMENTO DIFERENTE DA DATA DO DDA")},
        {93, QStringLiteral("VALOR - DDA - VALOR DIFERENTE DO VALOR DO DDA")},
        {94, QStringLiteral("CONTROLE - DDA - CONTROLE DO PARTICIPANTE NÃO INFORMADO")},
        {95, QStringLiteral("DATA DE EMISSÃO - DDA - DATA DE EMISSÃO INVÁLIDA")},
        {96, QStringLiteral("AGÊNCIA - DDA - AGÊNCIA NÃO PERMITIDA PARA OPERAR DDA")},
        {97, QStringLiteral("MENSAGEM - COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO")},
        {98, QStringLiteral("MENSAGEM - COBRANÇA MENSAGEM - QUANTIDADE DE MENSAGENS EXCEDIDAS")},
        {99, QStringLiteral("DADOS INVÁLIDOS - DADOS DO TÍTULO INVÁLIDOS")}};
    // Another four-digit table: cancelled instructions are read from column 302, like the payer's
    // allegations and the protest reasons.
    static const Motivos cancelada = {
        {1156, QStringLiteral("NÃO PROTESTAR")}, {2261, QStringLiteral("DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA")}};
    // Four-digit reasons of a protest instruction that was refused, stopped or is pending. The
    // type that selects this table is also named in the condition of LerRetorno400 that reads
    // column 302; the two must agree, or the reader would look for these reasons in the two-digit
    // fields.
    static const Motivos protesto = {
        {1610, QStringLiteral("DOCUMENTAÇÃO SOLICITADA AO CEDENTE")},
        {3111, QStringLiteral("SUSTAÇÃO SOLICITADA AG. CEDENTE")},
        {3228, QStringLiteral("ATOS DA CORREGEDORIA ESTADUAL")},
        {3244, QStringLiteral("PROTESTO SUSTADO / CEDENTE NÃO ENTREGOU A DOCUMENTAÇÃO")},
        {3269, QStringLiteral("DATA DE EMISSÃO DO TÍTULO INVÁLIDA/IRREGULAR")},
        {3301, QStringLiteral("CNPJ/CPF DO SACADO INVÁLIDO/INCORRETO")},
        {3319, QStringLiteral("SACADOR/AVALISTA E PESSOA FÍSICA")},
        {3327, QStringLiteral("CEP DO SACADO INCORRETO")},
        {3335, QStringLiteral("DEPOSITÁRIA INCOMPATÍVEL COM CEP DO SACADO")},
        {3343, QStringLiteral("CNPJ/CPF SACADOR/AVALISTA INVÁLIDO/INCORRETO")},
        {3350, QStringLiteral("ENDEREÇO DO SACADO INSUFICIENTE")},
        {3368, QStringLiteral("PRAÇA PAGTO INCOMPATÍVEL COM ENDEREÇO")},
        {3376, QStringLiteral("FALTA NÚMERO/ESPÉCIE DO TÍTULO")},
        {3384, QStringLiteral("TÍTULO ACEITO S/ ASSINATURA DO SACADOR")},
        {3392, QStringLiteral("TÍTULO ACEITO S/ ENDOSSO CEDENTE OU IRREGULAR")},
        {3400, QStringLiteral("TÍTULO SEM LOCAL OU DATA DE EMISSÃO")},
        {3418, QStringLiteral("TÍTULO ACEITO COM VALOR EXTENSO DIFERENTE DO NUMÉRICO")},
        {3426, QStringLiteral("TÍTULO ACEITO DEFINIR ESPÉCIE DA DUPLICATA")},
        {3434, QStringLiteral("DATA EMISSÃO POSTERIOR AO VENCIMENTO")},
        {3442, QStringLiteral("TÍTULO ACEITO DOCUMENTO NÃO PROSTESTÁVEL")},
        {3459, QStringLiteral("TÍTULO ACEITO EXTENSO VENCIMENTO IRREGULAR")},
        {3467, QStringLiteral("TÍTULO ACEITO FALTA NOME FAVORECIDO")},
        {3475, QStringLiteral("TÍTULO ACEITO FALTA PRAÇA DE PAGAMENTO")},
        {3483, QStringLiteral("TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE")}};
    // Reasons 23 and 26 have the same text on purpose of lookup by number: both keys must stay so
    // that either number finds it.
    static const Motivos instrucao = {
        {1, QStringLiteral("INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE")},
        {6, QStringLiteral("NOSSO NÚMERO IGUAL A ZEROS")},
        {9, QStringLiteral("CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO")},
        {10, QStringLiteral("VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO")},
        {14, QStringLiteral("REGISTRO EM DUPLICIDADE")},
        {15, QStringLiteral("CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA")},
        {21, QStringLiteral("TÍTULO NÃO REGISTRADO NO SISTEMA")},
        {22, QStringLiteral("TÍTULO BAIXADO OU LIQUIDADO")},
        {23, QStringLiteral("INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO")},
        {24, QStringLiteral("INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO")},
        {25, QStringLiteral("INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO")},
        {26, QStringLiteral("INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO")},
        {27, QStringLiteral("INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO")},
        {28, QStringLiteral("JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO")},
        {29, QStringLiteral("VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO")},
        {30, QStringLiteral("EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO")},
        {31, QStringLiteral("EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO")},
        {32, QStringLiteral("DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO")},
        {33, QStringLiteral("ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO")},
        {34, QStringLiteral("INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO")},
        {35, QStringLiteral("SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE")},
        {36, QStringLiteral("TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)")},
        {37, QStringLiteral("INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA")}};
    // A confirmed entry can still carry a notice, so a reason number on a title doesn't by itself
    // mean that the title was refused.
    static const Motivos confirmado = {{1, QStringLiteral("CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO")}};

    switch (t) {
    case toRetornoAlegacaoDoSacado: return &alegacao;
    case toRetornoAlteracaoDadosRejeitados: return &alteracao;
    case toRetornoBaixaRejeitada: return &baixaRejeitada;
    case toRetornoChequeDevolvido: return &chequeDevolvido;
    case toRetornoCobrancaContratual: return &contratual;
    // Deliberately shares the next case's table.
    case toRetornoEntradaRejeitadaCarne:
    case toRetornoRegistroRecusado: return &recusa;
    case toRetornoInstrucaoCancelada: return &cancelada;
    case toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente: return &protesto;
    case toRetornoInstrucaoRejeitada: return &instrucao;
    case toRetornoRegistroConfirmado: return &confirmado;
    // Null tells the caller that this type has no table. CodMotivoRejeicaoToDescricao passes it
    // straight on to MotivoOuOutros, which therefore has to accept it.
    default: return nullptr;
    }
}

}  // namespace

// Sets the bank's identity and field widths. They fit together in the barcode's free field: wallet
// 3, bank number 8, check digit 1, agency 4, account 5, account digit 1 and three zeros make 25
// characters. Changing one width here does not change the record columns below, which are written
// out as literal positions.
TZUZuBancoItau::TZUZuBancoItau(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpDiasMaximosBaixa240 = 99;  // segment P's write-off days: two digits
    fpNumero = 341;
    fpDigito = 7;
    fpNome = QStringLiteral("Banco Itau");
    // Used also as a reading width: LerRetorno240 takes this many characters from column 41 of
    // segment T, and sets the field to 8 again before it does so.
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 5;
    fpTamanhoCarteira = 3;
}

// Gives the check digit of the bank number, as one character of text. Wallet 112 with number
// 12345678 is a listed wallet, so the string is "11212345678"; from the right the weighted digits
// are 7, 7, 3, 5, 8, 3, 4, 1, 4, 1 and 2, which add up to 45, and 10 - 5 gives 5. The printed
// number, the barcode, segment P and record 61 all get their digit through this method.
QString TZUZuBancoItau::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // For these wallets the digit covers just the wallet and the bank number; for others the
    // agency and the account go in front, without the account's own digit. The comparison is
    // exact, so a wallet held with a space around it would count as not listed and could give a
    // different digit.
    static const QStringList carteiras = {
        QStringLiteral("116"), QStringLiteral("117"), QStringLiteral("119"), QStringLiteral("134"),
        QStringLiteral("135"), QStringLiteral("136"), QStringLiteral("104"), QStringLiteral("147"),
        QStringLiteral("105"), QStringLiteral("112"), QStringLiteral("212"), QStringLiteral("166"),
        QStringLiteral("113"), QStringLiteral("126"), QStringLiteral("131"), QStringLiteral("145"),
        QStringLiteral("150"), QStringLiteral("168")};
    TZUZuCedente* c = Cedente();
    const QString d = carteiras.contains(t->Carteira())
        ? t->Carteira() + NossoNumero8(t)
        : c->Agencia() + c->Conta() + t->Carteira() + NossoNumero8(t);
    // Modulo 10, weights 2 and 1 from the rightmost character; a character that is
    // not a digit weighs in as zero.
    int soma = 0;
    // Starting at the right with 2 makes a digit's weight depend on its distance from the end.
    // Putting agency and account in front of the string therefore leaves the weights of the wallet
    // and the bank number as they were.
    int peso = 2;
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        const QChar ch = d.at(i);
        // The explicit range keeps to the ASCII digits, since QChar::digitValue also gives values
        // for digits of other scripts. A character counted as zero still takes its turn in the
        // alternation of weights, so its neighbours keep theirs.
        const int digito = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ? ch.digitValue() : 0;
        int produto = digito * peso;
        // Replaces a two-digit product by the sum of its digits: 8 * 2 = 16 counts as 7. The
        // largest product is 18, which gives 9, so one pass is enough to get back to a single
        // digit.
        if (produto > 9)
            produto = produto / 10 + produto % 10;
        soma += produto;
        peso = peso == 2 ? 1 : 2;
    }
    // A remainder of zero needs its own case, since 10 - 0 would give two characters where the
    // layouts have room for one. Agency 1234, account 56789, wallet 109 and number 00000001 add up
    // to 60 and so give 0.
    const int r = soma % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

// Builds the printed form wallet/number-digit, such as "112/12345678-5". The check digit is the
// last character, and record 61 in GerarRegistroTransacao400 relies on that when it takes the
// final character of this text.
QString TZUZuBancoItau::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    QString s = t->Carteira() + NossoNumero8(t);
    // Both positions assume a wallet of three characters and a number of eight. The slash goes in
    // first and moves the rest by one, which is why the hyphen belongs at 12 and not at 11; at
    // that point 12 is the end of the text.
    s.insert(3, QLatin1Char('/'));
    s.insert(12, QLatin1Char('-'));
    return s + CalcularDigitoVerificador(t);
}

// Takes everything from the payee, so the title argument is left unnamed. The form is
// agency/account-digit, for example "1234/56789-0", and an empty account digit leaves the hyphen
// at the end.
QString TZUZuBancoItau::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('/') + c->Conta() + QLatin1Char('-') + c->ContaDigito;
}

QString TZUZuBancoItau::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // The bank's own part of the barcode. With the values used above, agency 1234 and account
    // 56789-0, it is "112" + "12345678" + "5" + "1234567890" + "000", 25 characters. An empty
    // ContaDigito would make it one short, because nothing fills the gap here.
    const QString livre = t->Carteira() + NossoNumero8(t) + CalcularDigitoVerificador(t)
        + OnlyNumber(c->Agencia() + c->Conta() + c->ContaDigito) + QStringLiteral("000");
    return CodigoBarrasComDigito(this, QString::number(fpNumero), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoItau::GerarRegistroHeader240(int)
{
    // A new remittance starts its counters again, whatever an earlier one left.
    fQtRegLote = 0;
    fValorTotalDocs = Money();
    // Holds the movement code of the last title written, so it must not carry over from an earlier
    // remittance.
    fTipoOcorrenciaRemessa.clear();

    TZUZuCedente* c = Cedente();
    // Both headers use this one value, so they agree on the kind of payee. A kind other than
    // pFisica is written as a company.
    const QString insc = c->TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2");
    // The clock is read once for the file date, the file time and the lot date. Separate readings
    // around midnight could put two different days in the same file.
    const QDateTime agora = Clock::Now();
    // Each call names a starting column, counted from 1, and for most calls a width; a literal is
    // as wide as its text. The fields follow one another without gaps, so a start plus its width
    // is the next start: 73 + 30 = 103 for the payee's name and the bank's name. Widening a field
    // means moving all those after it.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, OnlyNumber(c->CNPJCPF())).blanks(33, 20).literal(53, QStringLiteral("0"))
        .number(54, 4, OnlyNumber(c->Agencia())).blanks(58, 1).zeros(59, 7).number(66, 5, OnlyNumber(c->Conta()))
        .blanks(71, 1).text(72, 1, c->ContaDigito.isEmpty() ? QStringLiteral("0") : c->ContaDigito)
        .text(73, 30, c->Nome).text(103, 30, QStringLiteral("BANCO ITAU SA")).blanks(133, 10)
        .literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss"))).zeros(158, 6).literal(164, QStringLiteral("040"))
        .zeros(167, 5).blanks(172, 54).literal(226, QStringLiteral("000")).blanks(229, 12);

    // Carries much the same payee data as the file header, but not in the same columns: the
    // inscription is 15 wide here against 14, so agency, account and name sit one column further
    // right. Positions can't be copied from one record to the other.
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).literal(12, QStringLiteral("00"))
        .literal(14, QStringLiteral("030")).blanks(17, 1).literal(18, insc).number(19, 15, OnlyNumber(c->CNPJCPF()))
        .blanks(34, 20).literal(54, QStringLiteral("0")).number(55, 4, OnlyNumber(c->Agencia())).blanks(59, 1)
        .zeros(60, 7).number(67, 5, OnlyNumber(c->Conta())).blanks(72, 1).text(73, 1, c->ContaDigito)
        .text(74, 30, c->Nome).blanks(104, 80).zeros(184, 8).date(192, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .zeros(200, 8).blanks(208, 33);
    // One call returns two physical lines. They are not counted in fQtRegLote; the trailer adds
    // them when it works out its totals.
    return a.toString() + CRLF + l.toString();
}

// Returns two or three segments for one title, joined by line breaks. The checks on the occurrence
// and on the write-off period come before the records are built, and the object's fields are
// changed at the very end. The header must have run first in this remittance, since the numbering
// goes on from fQtRegLote.
QString TZUZuBancoItau::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString mov = Movimento240Itau(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);

    // Keys are the abbreviations of the CNAB 240 layout, and three differ from the CNAB 400 map
    // below: CTR, CSG and CPS here against CT, CS and PS there. The lookup turns the title's text
    // to upper case but does not trim it, so "dm" gives "01", and a text that isn't found gives
    // "99".
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("ME"), QStringLiteral("04")},
        {QStringLiteral("RC"), QStringLiteral("05")}, {QStringLiteral("CTR"), QStringLiteral("06")},
        {QStringLiteral("CSG"), QStringLiteral("07")}, {QStringLiteral("DS"), QStringLiteral("08")},
        {QStringLiteral("LC"), QStringLiteral("09")}, {QStringLiteral("ND"), QStringLiteral("13")},
        {QStringLiteral("DD"), QStringLiteral("15")}, {QStringLiteral("EC"), QStringLiteral("16")},
        {QStringLiteral("CPS"), QStringLiteral("17")}, {QStringLiteral("BDP"), QStringLiteral("18")},
        {QStringLiteral("DV"), QStringLiteral("99")}};
    const auto esp = especies.find(t->EspecieDoc.toUpper());
    const QString especie = esp != especies.end() ? esp->second : QStringLiteral("99");

    // There is no default case, so an enum value without a case leaves this text empty and column
    // 221 without a code. A new value of CodigoNegativacao needs its case here.
    QString negativacao;
    switch (t->CodigoNegativacao) {
    case cnNenhum: negativacao = QStringLiteral("0"); break;
    case cnProtestarCorrido: negativacao = QStringLiteral("1"); break;
    case cnProtestarUteis: negativacao = QStringLiteral("2"); break;
    case cnNaoProtestar: negativacao = QStringLiteral("3"); break;
    case cnNegativar: negativacao = QStringLiteral("7"); break;
    case cnNaoNegativar: negativacao = QStringLiteral("8"); break;
    }
    // The protest date must be later than the due date, not equal to it; otherwise column 222 gets
    // zero days. The day count comes from the title's DiasDeProtesto, while the CNAB 400 record
    // counts the days between the two dates.
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento();
    // Follows the same rule as the protest date: a missing date, or one on or before the due date,
    // means no write-off, and columns 224 to 226 are all zeros. Due on 1 March with write-off on
    // 31 March gives "1" and 30 days.
    const bool baixa = t->DataBaixa().isValid() && t->DataBaixa() > t->Vencimento();
    if (baixa)
        TZUZuTitulo::ExigirPrazoBaixa(int(t->Vencimento().daysTo(t->DataBaixa())), fpDiasMaximosBaixa240);
    // These two flags govern a date and an amount together. Without a positive value the record
    // gets an empty date and a zero amount, so a date left over on the title can't appear without
    // its amount.
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);

    // The numbering is taken from a copy, so a refused title leaves the counters as they were.
    int32_t registros = fQtRegLote;
    // Segment P holds the title itself: number, amounts, dates and instructions. The increment
    // inside the chain gives the segment its sequence number, so the records have to be built in
    // the order in which they are returned. In a new lot the first title takes 1, 2 and 3, and the
    // segment P of the next one is 4.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, ++registros).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, mov)
        .literal(18, QStringLiteral("0")).number(19, 4, OnlyNumber(c->Agencia())).blanks(23, 1).zeros(24, 7)
        .number(31, 5, OnlyNumber(c->Conta())).blanks(36, 1).text(37, 1, c->ContaDigito).textRight(38, 3, t->Carteira())
        .number(41, 8, t->NossoNumero()).text(49, 1, CalcularDigitoVerificador(t)).blanks(50, 8).zeros(58, 5)
        .text(63, 10, t->NumeroDocumento).blanks(73, 5).date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).zeros(101, 5).literal(106, QStringLiteral("0"))
        .text(107, 2, especie).text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).literal(118, QStringLiteral("0"))
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0).literal(142, QStringLiteral("0"))
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, t->SeuNumero).text(221, 1, negativacao)
        .number(222, 2, protesto ? t->DiasDeProtesto() : 0).text(224, 1, baixa ? QStringLiteral("1") : QStringLiteral("0"))
        .number(225, 2, baixa ? int(t->Vencimento().daysTo(t->DataBaixa())) : 0).zeros(227, 13).blanks(240, 1);

    // References, not copies: the records below read the title's own payer and guarantor.
    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    // Segment Q names the payer and the guarantor and repeats the movement code of segment P.
    // Column 154 tells whether there is a guarantor: it is "0" when that inscription is empty,
    // whatever the guarantor's name or kind, and the kind of person otherwise.
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, ++registros).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, mov)
        .text(18, 1, TipoPessoa(s.Pessoa, "1", "2", "9")).number(19, 15, OnlyNumber(s.CNPJCPF))
        .text(34, 30, s.NomeSacado).blanks(64, 10)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 8, OnlyNumber(s.CEP)).text(137, 15, s.Cidade).text(152, 2, s.UF)
        .text(154, 1, av.CNPJCPF.isEmpty() ? QStringLiteral("0") : TipoPessoa(av.Pessoa, "1", "2", "9"))
        .number(155, 15, OnlyNumber(av.CNPJCPF)).text(170, 30, av.NomeAvalista).blanks(200, 10)
        .literal(210, QStringLiteral("000")).blanks(213, 28);

    QString texto = p.toString() + CRLF + q.toString();
    // A registration, movement "01", gets a third segment even when there is no fine, in which
    // case its fine fields are zeros or empty. A write-off or a change of due date stops at P and
    // Q. The trailer's totals follow this by counting segments, not by multiplying titles.
    if (mov == QLatin1String("01") || mov == QLatin1String("49") || mov == QLatin1String("31")) {
        // Without a fine the type, the date and the amount are all neutral. With one,
        // MultaValorFixo changes just the type digit, "1" for a fixed amount and "2" for a
        // percentage; the number itself comes from PercentualMulta in both cases.
        const bool multa = t->PercentualMulta > 0;
        FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
        r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
            .number(9, 5, ++registros).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, mov)
            .literal(18, QStringLiteral("0")).zeros(19, 8).zeros(27, 15).literal(42, QStringLiteral("0")).zeros(43, 8)
            .zeros(51, 15)
            .text(66, 1, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
            .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy"))
            .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 10).blanks(100, 40)
            .blanks(140, 60).zeros(200, 8).zeros(208, 8).blanks(216, 1).zeros(217, 12).blanks(229, 2)
            .literal(231, QStringLiteral("0")).blanks(232, 9);
        texto += CRLF + r.toString();
    }

    // The new state is stored after the last record has been turned into text, so the counter and
    // the total move together or not at all. The title's full amount is added whatever its
    // movement, so a write-off counts in the lot's total as well.
    fQtRegLote = registros;
    fValorTotalDocs += t->ValorDocumento;
    fTipoOcorrenciaRemessa = mov;
    return texto;
}

// Closes the lot and the file from the counters gathered since the header, and takes nothing from
// the list it is given. It uses those counters up: a second call without titles in between would
// write totals for an empty lot.
QString TZUZuBancoItau::GerarRegistroTrailler240(QStringList&)
{
    // The segments written for the titles of this remittance, each title with its own
    // two or three segments.
    const int detalhes = fQtRegLote;
    // Both values are copied before the fields are cleared, because the records below are built
    // from them. Reading the fields after the reset would give zero totals.
    const Money total = fValorTotalDocs;
    fQtRegLote = 0;
    fValorTotalDocs = Money();

    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // The lot's record count takes in its own header and trailer. Two registrations with three
    // segments each make 6 details, so column 18 gets 8 and column 24 gets 6.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, detalhes + 2).number(24, 6, detalhes).number(30, 17, Centavos(total)).zeros(47, 6)
        .zeros(53, 17).zeros(70, 46).zeros(116, 8).blanks(124, 117);
    // The file's count adds the file header and this record to those of the lot: the same 6
    // details give 6 + 4 = 10. The number of lots is fixed at one, which matches the lot number
    // "0001" written in every segment.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, detalhes + 4).zeros(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoItau::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    // The sequence number is the literal 000001, so this record has to be the first in ARemessa.
    // The titles that follow take their numbers from the size of the list and would be out of step
    // if something stood before it.
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 4, OnlyNumber(c->Agencia())).literal(31, QStringLiteral("00")).number(33, 5, c->Conta())
        .text(38, 1, c->ContaDigito.isEmpty() ? QStringLiteral("0") : c->ContaDigito).blanks(39, 8)
        .text(47, 30, c->Nome).number(77, 3, fpNumero).text(80, 15, QStringLiteral("BANCO ITAU SA"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 294).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Writes one title in one of two forms, by wallet: record 61 with an optional message record 62,
// or the detail record 1 with an optional fine record 2 and an optional guarantor record 5. The
// records are gathered in a local list and handed over together at the end, so a failure halfway
// leaves ARemessa as it was.
void TZUZuBancoItau::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // Done before either form is chosen, so it covers record 61 too, which has no column for the
    // occurrence.
    RecusarOcorrenciaSemCodigo(Ocorrencia400Itau(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    // Holds the number of the last record already present; each new record adds one before using
    // it. With just the header in the list the size is 1, and the title's records become 2, 3 and
    // 4. This rests on ARemessa having one entry for each physical record.
    int numero = int(ARemessa.size());

    // Abbreviations of the CNAB 400 layout; LerRetorno400 has the reverse table with the same
    // pairs, so a change belongs in both. The lookup trims the title's text but is sensitive to
    // case, and a text that isn't found gives an empty kind, not "99" as in CNAB 240.
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("ME"), QStringLiteral("04")},
        {QStringLiteral("RC"), QStringLiteral("05")}, {QStringLiteral("CT"), QStringLiteral("06")},
        {QStringLiteral("CS"), QStringLiteral("07")}, {QStringLiteral("DS"), QStringLiteral("08")},
        {QStringLiteral("LC"), QStringLiteral("09")}, {QStringLiteral("ND"), QStringLiteral("13")},
        {QStringLiteral("DD"), QStringLiteral("15")}, {QStringLiteral("EC"), QStringLiteral("16")},
        {QStringLiteral("PS"), QStringLiteral("17")}, {QStringLiteral("DV"), QStringLiteral("99")}};
    const auto esp = especies.find(t->EspecieDoc.trimmed());
    const QString especie = esp != especies.end() ? esp->second : QString();

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    // The kind of person has two digits in this layout and one in CNAB 240, hence the different
    // arguments in the two methods.
    const QString tipoSacado = TipoPessoa(s.Pessoa, "01", "02", "99");
    const QString endereco = s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento;
    const QString aceite = t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N");
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento();

    QStringList registros;
    const QString carteira = t->Carteira().trimmed();
    // These wallets use the form made of records 61 and 62; the rest use the ordinary detail
    // record. The test works on a trimmed copy of the wallet.
    if (carteira == QLatin1String("102") || carteira == QLatin1String("103") || carteira == QLatin1String("107")
        || carteira == QLatin1String("172") || carteira == QLatin1String("173") || carteira == QLatin1String("196")) {
        // Used just for its last character, the check digit, which goes to column 26 next to the
        // bank number.
        const QString campoNosso = MontarCampoNossoNumero(t);
        // Has columns for the title, the payer and the guarantor's name and inscription, but none
        // for interest, discount or fine. Those values of the title aren't sent for the wallets
        // above.
        FixedRecord r = RegistroCnab(400, QStringLiteral("Registro 61"));
        r.literal(1, QStringLiteral("61")).number(3, 4, OnlyNumber(c->Agencia())).literal(7, QStringLiteral("00"))
            .number(9, 5, OnlyNumber(c->Conta())).text(14, 1, c->ContaDigito).textRight(15, 3, t->Carteira())
            .number(18, 8, t->NossoNumero()).text(26, 1, campoNosso.right(1)).literal(27, QStringLiteral("0"))
            .text(28, 4, QStringLiteral("R$")).number(32, 13, Centavos(t->ValorDocumento)).text(45, 10, t->SeuNumero)
            .date(55, 6, t->Vencimento(), QStringLiteral("ddMMyy")).number(61, 2, especie).text(63, 1, aceite)
            .date(64, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(70, 2, tipoSacado)
            .number(72, 15, OnlyNumber(s.CNPJCPF)).text(87, 30, s.NomeSacado).blanks(117, 9).text(126, 40, endereco)
            .text(166, 12, s.Bairro).number(178, 8, OnlyNumber(s.CEP)).text(186, 15, s.Cidade).text(201, 2, s.UF)
            .text(203, 30, av.NomeAvalista).blanks(233, 4).text(237, 55, RemoveAccents(t->LocalPagamento))
            .blanks(292, 55).literal(347, QStringLiteral("01"))
            .text(349, 15, OnlyNumber(av.CNPJCPF).left(15).leftJustified(15, QLatin1Char('0'))).blanks(364, 31)
            .number(395, 6, ++numero);
        registros << r.toString();
        // Without a message there is no record 62, and the next title takes the number directly
        // after record 61.
        if (!t->Mensagem.isEmpty()) {
            // Gives an empty text for a line the message doesn't have, so the five fields can be
            // filled without reading past the end. A message of two lines leaves three fields
            // empty, and a sixth line or later ones are not written.
            auto linha = [t](int n) { return n < t->Mensagem.size() ? t->Mensagem[n] : QString(); };
            FixedRecord m = RegistroCnab(400, QStringLiteral("Registro 62"));
            m.literal(1, QStringLiteral("62")).text(3, 69, linha(0)).text(72, 69, linha(1)).text(141, 69, linha(2))
                .text(210, 69, linha(3)).text(279, 69, linha(4)).blanks(348, 47).number(395, 6, ++numero);
            registros << m.toString();
        }
    } else {
        // The ordinary detail record. The occurrence goes in as a literal of two characters at
        // column 109. Discount date and amount are written together or not at all, the start of
        // interest needs a positive interest value, and the protest days at column 392 are the
        // days from due date to protest date: 10 for a title due on the 5th with protest on the
        // 15th.
        FixedRecord r = RegistroCnab(400, QStringLiteral("Detalhe"));
        r.literal(1, QStringLiteral("1")).text(2, 2, c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
            .number(4, 14, OnlyNumber(c->CNPJCPF())).number(18, 4, OnlyNumber(c->Agencia()))
            .literal(22, QStringLiteral("00")).number(24, 5, OnlyNumber(c->Conta())).text(29, 1, c->ContaDigito)
            .blanks(30, 4).zeros(34, 4).text(38, 25, t->SeuNumero).number(63, 8, t->NossoNumero()).zeros(71, 13)
            .textRight(84, 3, t->Carteira()).blanks(87, 21).literal(108, QStringLiteral("I"))
            .literal(109, Ocorrencia400Itau(t->OcorrenciaOriginal.Tipo)).text(111, 10, t->NumeroDocumento)
            .date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento))
            .number(140, 3, fpNumero).zeros(143, 5).number(148, 2, especie).text(150, 1, aceite)
            .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1.trimmed(), 2))
            .text(159, 2, ZeroFill(t->Instrucao2.trimmed(), 2)).number(161, 13, Centavos(t->ValorMoraJuros))
            .date(174, 6, Positivo(t->ValorDesconto) ? t->DataDesconto : QDate(), QStringLiteral("ddMMyy"))
            .number(180, 13, Positivo(t->ValorDesconto) ? Centavos(t->ValorDesconto) : 0)
            .number(193, 13, Centavos(t->ValorIOF)).number(206, 13, Centavos(t->ValorAbatimento)).text(219, 2, tipoSacado)
            .number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 30, s.NomeSacado).blanks(265, 10).text(275, 40, endereco)
            .text(315, 12, s.Bairro).number(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade).text(350, 2, s.UF)
            .text(352, 30, av.NomeAvalista).blanks(382, 4)
            .date(386, 6, Positivo(t->ValorMoraJuros) ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyy"))
            .number(392, 2, protesto ? int(t->Vencimento().daysTo(t->DataProtesto())) : 0).blanks(394, 1)
            .number(395, 6, ++numero);
        registros << r.toString();
        // The fine has a record of its own, so the next free number goes to it and later records
        // move on by one. As in segment R, the type digit tells a fixed amount from a percentage,
        // and the number is PercentualMulta either way.
        if (t->PercentualMulta > 0) {
            FixedRecord m = RegistroCnab(400, QStringLiteral("Registro de multa"));
            m.literal(1, QStringLiteral("2")).text(2, 1, t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"))
                .date(3, 8, t->DataMulta, QStringLiteral("ddMMyyyy")).number(11, 13, Centesimos(t->PercentualMulta))
                .blanks(24, 371).number(395, 6, ++numero);
            registros << m.toString();
        }
        // It is the guarantor's e-mail that calls for this record, not the name or the
        // inscription. A guarantor without an e-mail appears just by name, at column 352 of the
        // detail record.
        if (!av.Email.isEmpty()) {
            FixedRecord a = RegistroCnab(400, QStringLiteral("Registro do sacador"));
            // The kind of inscription here is the guarantor's, not the payer's.
            a.literal(1, QStringLiteral("5")).text(2, 120, av.Email).text(122, 2, TipoPessoa(av.Pessoa, "01", "02", "99"))
                .number(124, 14, OnlyNumber(av.CNPJCPF))
                .text(138, 40, av.Logradouro + QLatin1Char(' ') + av.Numero + QLatin1Char(' ') + av.Complemento)
                .text(178, 12, av.Bairro).number(190, 8, OnlyNumber(av.CEP)).text(198, 15, av.Cidade).text(213, 2, av.UF)
                .blanks(215, 180).number(395, 6, ++numero);
            registros << a.toString();
        }
    }
    // One to three records go out as a single text with line breaks between them, in the order of
    // their sequence numbers.
    AdicionarRegistro(ARemessa, registros.join(CRLF));
}

// Must come last. The trailer is worked out from the list before it is itself added, so it sees
// the header and the records of the titles, but not itself.
void TZUZuBancoItau::GerarRegistroTrailler400(QStringList& ARemessa)
{
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoItau::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // Needs a list with at least one line. This is a reference into ARetorno, so the list must not
    // change while the header is still being read.
    const QString& h = ARetorno.first();
    // Comes before the slip or the payee is touched, so a file refused here leaves both as they
    // were.
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    // An unreadable date keeps the DataArquivo the slip already had, instead of replacing it with
    // an invalid one.
    const QDate dataArquivo = DataDDMMAAAA(h, 144);
    if (dataArquivo.isValid())
        b->DataArquivo = dataArquivo;
    b->NumeroArquivo = Inteiro(h, 158, 6);
    const QString nome = Campo(h, 73, 30).trimmed();
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    // Has to run before the block below, which overwrites the payee with the data of this same
    // header; after that, the two would no longer be independent.
    ZUZuLayout::ValidarCedenteRetorno240(this, h);
    // The payee's data is replaced just when the slip asks for it. Otherwise the configured payee
    // stays and the header serves for the checks and the file data alone.
    if (b->LeCedenteRetorno) {
        c->setTipoInscricao(Inteiro(h, 18, 1) == 1 ? pFisica : pJuridica);
        c->Nome = nome;
        c->setCNPJCPF(inscricao);
        c->setAgencia(Campo(h, 53, 5).trimmed());
        c->AgenciaDigito = Campo(h, 58, 1).trimmed();
        c->setConta(Campo(h, 59, 12).trimmed());
        c->ContaDigito = Campo(h, 71, 1).trimmed();
    }

    // Titles from an earlier use of the slip are dropped, so the list ends up with those of this
    // file. It comes after the checks, and a file refused by them doesn't cost the caller the old
    // list.
    b->ListadeBoletos().Clear();
    fpTamanhoMaximoNossoNum = 8;
    // Lives outside the loop because a title is spread over several lines: segment T creates it
    // and the detail lines after it fill in the amounts of that same title. The order of the lines
    // in the file is therefore essential.
    TZUZuTitulo* t = nullptr;
    // Leaves out the first and last lines, the file's header and trailer. A file of one or two
    // lines gives no titles and no error here.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // Column 8 tells the kind of record. The header and trailer of the lot lie inside the
        // loop's range and are dropped by this test.
        if (Campo(l, 8, 1) != QLatin1String("3"))
            continue;
        const bool segmentoT = Campo(l, 14, 1) == QLatin1String("T");
        if (segmentoT)
            t = b->CriarTituloNaLista();
        // A detail line that comes before the first segment T has no title to belong to and is
        // passed over.
        if (!t)
            continue;
        if (segmentoT) {
            t->SeuNumero = Campo(l, 59, 10);
            // The same ten columns feed both SeuNumero and NumeroDocumento, since just one of the
            // two is read from the segment.
            t->NumeroDocumento = Campo(l, 59, 10);
            t->setCarteira(Campo(l, 38, 3));
            // A date that can't be read leaves the due date the new title was created with.
            const QDate venc = DataDDMMAAAA(l, 74);
            if (venc.isValid())
                t->setVencimento(venc);
            t->ValorDocumento = Valor(l, 82, 15);
            t->setNossoNumero(Campo(l, 41, fpTamanhoMaximoNossoNum));
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            // Read before the reasons on the next line, because a reason number has a meaning just
            // in combination with the occurrence type.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            LerMotivosSegmentoT(this, t, l, 220, true);
        } else {
            // The two amounts after this call are read from their own columns and have the last
            // word over what the shared reader may have stored in those fields.
            LerValoresSegmentoU(t, l);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        }
    }
}

// Reads header, payee and titles in that order. The header has no inscription that is read here,
// so it comes from the second line of the file, and the three payee values are validated before
// the payee is overwritten. Unlike LerRetorno240, this method doesn't look at LeCedenteRetorno
// before it overwrites.
void TZUZuBancoItau::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    const QString nome = Campo(h, 47, 30).trimmed();
    const QString agencia = Campo(h, 27, 4).trimmed();
    const QString conta = Campo(h, 33, 5).trimmed();
    const QString digitoConta = Campo(h, 38, 1);
    b->NumeroArquivo = Inteiro(h, 109, 5);
    b->DataArquivo = DataDDMMAA(h, 95);
    b->DataCreditoLanc = DataDDMMAA(h, 114);

    // A file with just one line gives an empty text here, which avoids reading past the end of the
    // list.
    const QString segunda = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const int tipoInscricao = Inteiro(segunda, 2, 2);
    // The inscription field is 14 wide from column 4. A CPF has 11 digits and stands at its right,
    // so reading begins three columns later, at 7, and leaves the filling out; a company's number
    // takes the whole field.
    const QString inscricao = tipoInscricao == 1 ? Campo(segunda, 7, 11) : Campo(segunda, 4, 14);
    // Works on local values while the payee still has its old data. The assignments below must
    // stay after it.
    ValidarDadosRetorno(agencia, conta, inscricao);

    c->setTipoInscricao(tipoInscricao == 1 ? pFisica : pJuridica);
    c->Nome = nome;
    c->setCNPJCPF(inscricao);
    c->setAgencia(agencia);
    c->AgenciaDigito = QStringLiteral("0");
    c->setConta(conta);
    c->ContaDigito = digitoConta;

    b->ListadeBoletos().Clear();
    // Skips the header and the trailer by position; the test on column 1 then lets through just
    // the detail lines, so other record types in between create no title.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        t->NumeroDocumento = Campo(l, 117, 10);
        t->setCarteira(Campo(l, 83, 3));
        // Comes first among the values that depend on it: the type decides where the reasons stand
        // in the line, how they are described, and whether the occurrence date is also a write-off
        // date.
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        const TZUZuTipoOcorrencia tipo = t->OcorrenciaOriginal.Tipo;
        // Stores one reason as a pair, its text from the file in one list and its description in
        // the other, so the same index in both refers to the same reason. Zeros, blanks and text
        // that isn't a number come out as 0 and are dropped before either list grows.
        auto adicionar = [t, tipo, this](const QString& motivo) {
            const int m = StrToIntDef(motivo, 0);
            if (m == 0)
                return;
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(tipo, m));
        };
        // These are the three types whose tables in TabelaMotivos have four-digit keys, so they
        // have one four-character reason at column 302. A further table of that kind would need
        // its type added here.
        if (tipo == toRetornoAlegacaoDoSacado || tipo == toRetornoInstrucaoCancelada
            || tipo == toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
            adicionar(Campo(l, 302, 4));
        } else {
            // Four reasons of two digits at columns 378, 380, 382 and 384. For a refused entry,
            // "03210000" gives reasons 3 and 21, and the two fields of zeros are left out.
            for (int p = 378; p <= 384; p += 2)
                adicionar(Campo(l, p, 2));
        }
        t->DataOcorrencia = DataDDMMAA(l, 111);

        const QString especie = Campo(l, 174, 2);
        // A blank field and an unknown code are told apart: blank stores "99", while a code
        // missing from the table stores "DV".
        if (especie.trimmed().isEmpty()) {
            t->EspecieDoc = QStringLiteral("99");
        } else {
            // The reverse of the map in GerarRegistroTransacao400, with the same abbreviations, so
            // a kind read from a return can be written to a CNAB 400 remittance again. Codes 6, 7
            // and 17 become CT, CS and PS, which the CNAB 240 map doesn't know under those names.
            static const TabelaTextos especies = {
                {1, QStringLiteral("DM")}, {2, QStringLiteral("NP")}, {3, QStringLiteral("NS")},
                {4, QStringLiteral("ME")}, {5, QStringLiteral("RC")}, {6, QStringLiteral("CT")},
                {7, QStringLiteral("CS")}, {8, QStringLiteral("DS")}, {9, QStringLiteral("LC")},
                {13, QStringLiteral("ND")}, {15, QStringLiteral("DD")}, {16, QStringLiteral("EC")},
                {17, QStringLiteral("PS")}, {99, QStringLiteral("DV")}};
            // Text that isn't a number becomes 0, which has no entry, and so ends as "DV" like an
            // unknown code.
            const auto it = especies.find(StrToIntDef(especie, 0));
            t->EspecieDoc = it != especies.end() ? it->second : QStringLiteral("DV");
        }

        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        LerValoresDetalhe400(t, l);
        t->setNossoNumero(Campo(l, 63, 8));
        t->setCarteira(Campo(l, 83, 3));
        t->CodigoLiquidacao = Campo(l, 393, 2);
        // Zeros mean that no credit date was given, and the title's DataCredito is then left
        // alone.
        if (Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
        // The occurrence date is a write-off date only for an occurrence that writes the title off.
        if (Inteiro(l, 111, 6) != 0 && OcorrenciaDeBaixa(tipo))
            t->setDataBaixaRetorno(DataDDMMAA(l, 111));
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoItau::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // The table follows the slip's LayoutRemessa, also when a return file is being read, so that
    // setting must match the file. Code 7 is a partial payment in CNAB 400 and is in neither table
    // searched for CNAB 240; with 94 it is the other way round.
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia, cnab240 ? &Pares240Itau() : &Pares400Itau(), ParesComunsItau());
}

// Searches the same pairs in the other direction. It has to choose its table by the same test as
// CodOcorrenciaToTipo, or a code would not come back from the type it gave.
QString TZUZuBancoItau::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return CodigoDaOcorrencia(TipoOcorrencia, cnab240 ? &Pares240Itau() : &Pares400Itau(), ParesComunsItau());
}

QString TZUZuBancoItau::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // The texts are keyed by code, not by type, so the type is first turned back into its code:
    // toRetornoLiquidado gives 6, and 6 gives "06-Liquidação Normal". A result that isn't a number
    // becomes 0, which has no text in these tables.
    const int cod = TipoOCorrenciaToCod(TipoOcorrencia).toInt();
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TextoDaOcorrencia(cod, cnab240 ? &Descricoes240Itau() : &Descricoes400Itau(), DescricoesComunsItau());
}

// Reads codes of remittance files, which are a different set from the return codes: 6 is a change
// of due date here and a payment in a return. It makes no difference between layouts, so it isn't
// an exact mirror of the two writing functions; 10 gives toRemessaCancelarInstrucaoProtesto, as in
// Movimento240Itau. Code 1 and unknown codes both give toRemessaRegistrar.
TZUZuTipoOcorrencia TZUZuBancoItau::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarUsoEmpresa;
    case 8: return toRemessaAlterarSeuNumero;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaCancelarInstrucaoProtesto;
    case 11: return toRemessaProtestoFinsFalimentares;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 30: return toRemessaExcluirSacadorAvalista;
    case 31: return toRemessaOutrasAlteracoes;
    case 34: return toRemessaBaixaporPagtoDiretoCedente;
    case 35: return toRemessaCancelarInstrucao;
    case 37: return toRemessaAlterarVencimentoSustarProtesto;
    case 38: return toRemessaCedenteDiscordaSacado;
    case 47: return toRemessaCedenteSolicitaDispensaJuros;
    default: return toRemessaRegistrar;
    }
}

// The type must be the occurrence the reason arrived with, since it selects the table: reason 21
// is an unregistered title for a refused instruction, but a stopped payment for a returned cheque.
// Types without a table pass null on, and the description then rests with MotivoOuOutros alone.
QString TZUZuBancoItau::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    return MotivoOuOutros(TabelaMotivos(t), CodMotivo);
}
