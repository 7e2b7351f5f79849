/*
 * Builds the CNAB 240 and CNAB 400 remittance records of bank 104, the bar code and the printed
 * number fields, and reads both return layouts back into the title list. Static tables at the top
 * translate movement and reason codes; the class picks between them by the layout set on the
 * bankslip object and by the occurrence type. Number, check digits and bar code all start from
 * Modalidade, which raises for a portfolio other than RG or SR. In CNAB 240 the header clears two
 * counters, the titles add to them and the trailer consumes them, so the calls must come in that
 * order. The CNAB 400 writers number their records from the size of the list instead.
 */
#include "bankslips/banks/ZUZuCaixaEconomica.h"

#include <iterator>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuCaixaEconomica_ {

// Movement codes of a CNAB 400 return, as rows of number, occurrence type and caption. The table
// is built on the first call and shared afterwards. CodOcorrenciaToTipo, TipoOCorrenciaToCod and
// TipoOcorrenciaToDescricao search it whenever the layout is not c240, so one row serves three
// lookups, and a type may stand in only one row if the way back from type to number is to stay
// unambiguous.
const TabelaRetorno& Ocorrencias400()
{
    static const TabelaRetorno v = {
        {1, toRetornoRegistroConfirmado, QStringLiteral("01-Entrada Confirmada")},
        {2, toRetornoBaixaManualConfirmada, QStringLiteral("02-Baixa Manual Confirmada")},
        {3, toRetornoAbatimentoConcedido, QStringLiteral("03-Abatimento Concedido")},
        {4, toRetornoAbatimentoCancelado, QStringLiteral("04-Abatimento Cancelado")},
        {5, toRetornoVencimentoAlterado, QStringLiteral("05-Vencimento Alterado")},
        {6, toRetornoAlteracaoUsoCedente, QStringLiteral("06-Uso da Empresa Alterado")},
        {7, toRetornoPrazoProtestoAlterado, QStringLiteral("07-Prazo de Protesto Alterado")},
        {8, toRetornoPrazoDevolucaoAlterado, QStringLiteral("08-Prazo de Devolução Alterado")},
        {9, toRetornoDadosAlterados, QStringLiteral("09-Alteração Confirmada")},
        {10, toRetornoAlteracaoReemissaoBloquetoConfirmada, QStringLiteral("10-Alteração com Reemissão de Bloqueto Confirmada")},
        {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
         QStringLiteral("11-Alteração da Opção de Protesto para Devolução Confirmada")},
        {12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
         QStringLiteral("12-Alteração da Opção de Devolução para Protesto Confirmada")},
        {20, toRetornoTituloEmSer, QStringLiteral("20-Em Ser")},
        {21, toRetornoLiquidado, QStringLiteral("21-Liquidação")},
        {22, toRetornoLiquidadoEmCartorio, QStringLiteral("22-Liquidação em Cartório")},
        {23, toRetornoBaixadoPorDevolucao, QStringLiteral("23-Baixa por Devolução")},
        {25, toRetornoBaixaPorProtesto, QStringLiteral("25-Baixa por Protesto")},
        {26, toRetornoEncaminhadoACartorio, QStringLiteral("26-Título Enviado para Cartório")},
        {27, toRetornoProtestoSustado, QStringLiteral("27-Sustação de Protesto")},
        {28, toRetornoEstornoProtesto, QStringLiteral("28-Estorno de Protesto")},
        {29, toRetornoProtestoOuSustacaoEstornado, QStringLiteral("29-Estorno de Sustação de Protesto")},
        {30, toRetornoRecebimentoInstrucaoAlterarDados, QStringLiteral("30-Alteração de Título")},
        {31, toRetornoTarifaDeManutencaoDeTitulosVencidos, QStringLiteral("31-Tarifa sobre Título Vencido")},
        {32, toRetornoOutrasTarifasAlteracao, QStringLiteral("32-Outras Tarifas de Alteração")},
        {33, toRetornoEstornoBaixaLiquidacao, QStringLiteral("33-Estorno de Baixa / Liquidação")},
        {34, toRetornoDebitoTarifas, QStringLiteral("34-Tarifas Diversas")},
        {99, toRetornoRegistroRecusado, QStringLiteral("99-Rejeição do Título")}};
    return v;
}

// Movement codes of a CNAB 240 return. The numbers overlap those of CNAB 400 with other meanings:
// 2 is a confirmed registration here and a manual write-off there, so a code must be looked up in
// the table of its own layout. Row 17 differs from its neighbours, with an empty caption and an
// explicit false as fourth value.
const TabelaRetorno& Ocorrencias240()
{
    static const TabelaRetorno v = {
        {1, toRetornoSolicitacaoImpressaoTituloConfirmada, QStringLiteral("01-Solicitação de Impressão de Títulos Confirmada")},
        {2, toRetornoRegistroConfirmado, QStringLiteral("02-Entrada Confirmada")},
        {3, toRetornoRegistroRecusado, QStringLiteral("03-Entrada Rejeitada")},
        {4, toRetornoTransferenciaCarteiraEntrada, QStringLiteral("04-Transferência de Carteira/Entrada")},
        {5, toRetornoTransferenciaCarteiraBaixa, QStringLiteral("05-Transferência de Carteira/Baixa")},
        {6, toRetornoLiquidado, QStringLiteral("06-Liquidação")},
        {7, toRetornoRecebimentoInstrucaoConcederDesconto, QStringLiteral("07-Confirmação do Recebimento da Instrução de Desconto")},
        {8, toRetornoRecebimentoInstrucaoCancelarDesconto,
         QStringLiteral("08-Confirmação do Recebimento do Cancelamento do Desconto")},
        {9, toRetornoBaixado, QStringLiteral("09-Baixa")},
        {12, toRetornoRecebimentoInstrucaoConcederAbatimento, QStringLiteral("12-Confirmação Recebimento Instrução de Abatimento")},
        {13, toRetornoRecebimentoInstrucaoCancelarAbatimento,
         QStringLiteral("13-Confirmação Recebimento Instrução de Cancelamento Abatimento")},
        {14, toRetornoRecebimentoInstrucaoAlterarVencimento,
         QStringLiteral("14-Confirmação Recebimento Instrução Alteração de Vencimento")},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, QString(), false},
        {19, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto,
         QStringLiteral("20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto")},
        {23, toRetornoEncaminhadoACartorio, QStringLiteral("23-Remessa a Cartório")},
        {24, toRetornoRetiradoDeCartorio, QStringLiteral("24-Retirada de Cartório")},
        {25, toRetornoBaixaPorProtesto, QStringLiteral("25-Protestado e Baixado (Baixa por ter sido protestado)")},
        {26, toRetornoInstrucaoRejeitada, QStringLiteral("26-Instrução Rejeitada")},
        {27, toRetornoAlteracaoUsoCedente, QStringLiteral("27-Confirmação do Pedido de Alteração de Outros Dados")},
        {28, toRetornoDebitoTarifas, QStringLiteral("28-Débito de Tarifas/Custas")},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, QStringLiteral("30-Alteração de Dados Rejeitada")},
        {35, toRetornoConfirmacaoInclusaoBancoSacado, QStringLiteral("35-Confirmação de Inclusão Banco de Sacado")},
        {36, toRetornoConfirmacaoAlteracaoBancoSacado, QStringLiteral("36-Confirmação de Alteração Banco de Sacado")},
        {37, toRetornoConfirmacaoExclusaoBancoSacado, QStringLiteral("37-Confirmação de Exclusão Banco de Sacado")},
        {38, toRetornoEmissaoBloquetoBancoSacado, QStringLiteral("38-Emissão de Bloquetos de Banco de Sacado")},
        {39, toRetornoManutencaoSacadoRejeitada, QStringLiteral("39-Manutenção de Sacado Rejeitada")},
        {40, toRetornoEntradaTituloBancoSacadoRejeitada, QStringLiteral("40-Entrada de Título via Banco de Sacado Rejeitada")},
        {41, toRetornoManutencaoBancoSacadoRejeitada, QStringLiteral("41-Manutenção de Banco de Sacado Rejeitada")},
        {44, toRetornoBaixaOuLiquidacaoEstornada, QStringLiteral("44-Estorno de Baixa / Liquidação")},
        {45, toRetornoRecebimentoInstrucaoAlterarDados, QStringLiteral("45-Alteração de Dados")},
        {46, toRetornoLiquidadoOnLine, QStringLiteral("46-Liquidação On-line")},
        {47, toRetornoEstornoLiquidacaoOnLine, QStringLiteral("47-Estorno de Liquidação On-line")},
        {51, toRetornoTituloDDAReconhecidoPagador, QStringLiteral("51-Título DDA Reconhecido pelo Sacado")},
        {52, toRetornoTituloDDANaoReconhecidoPagador, QStringLiteral("52-Título DDA Não Reconhecido pelo Sacado")},
        {53, toRetornoTituloDDARecusadoCIP, QStringLiteral("53-Título DDA Recusado pela CIP")},
        {61, toRetornoConfirmacaoAlteracaoValorNominal, QStringLiteral("61-Confirmação de Alteração do Valor Nominal do Título")},
        {62, toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
         QStringLiteral("62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo")}};
    return v;
}

// Rejection reasons of the CNAB 240 return: every code from 01 to 99, each text
// beginning with its code.
const Motivos& Rejeicoes240()
{
    // The lambda runs once, on the first call, and its map is kept for the rest of the program.
    // The reason code is nowhere written beside its text: it is the text's position in the list,
    // counted from 1.
    static const Motivos m = [] {
        static const char* const textos[] = {
            "Código do Banco Inválido",
            "Código do Registro Detalhe Inválido",
            "Código do Segmento Inválido",
            "Código do Movimento não Permitido para Carteira",
            "Código de Movimento Inválido",
            "Tipo/Número de Inscrição do Cedente Inválidos",
            "Agência/Conta/DV Inválido",
            "Nosso Número Inválido",
            "Nosso Número Duplicado",
            "Carteira Inválida",
            "Forma de Cadastramento do Título Inválido",
            "Tipo de Documento Inválido",
            "Identificação da Emissão do Bloqueto Inválida",
            "Identificação da Distribuição do Bloqueto Inválida",
            "Características da Cobrança Incompatíveis",
            "Data de Vencimento Inválida",
            "Data de Vencimento Anterior à Data de Emissão",
            "Vencimento Fora do Prazo de Operação",
            "Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias",
            "Valor do Título Inválido",
            "Espécie do Título Inválida",
            "Espécie não Permitida para a Carteira",
            "Aceite Inválido",
            "Data da Emissão Inválida",
            "Data da Emissão Posterior à Data de Entrada",
            "Código de Juros de Mora Inválido",
            "Valor/Taxa de Juros de Mora Inválido",
            "Código do Desconto Inválido",
            "Valor do Desconto Maior ou Igual ao Valor do Título",
            "Desconto a Conceder não Confere",
            "Concessão de Desconto - Já Existe Desconto Anterior",
            "Valor do IOF Inválido",
            "Valor do Abatimento Inválido",
            "Valor do Abatimento Maior ou Igual ao Valor do Título",
            "Valor do Abatimento a Conceder não Confere",
            "Concessão de Abatimento - Já Existe Abatimento Anterior",
            "Código para Protesto Inválido",
            "Prazo para Protesto Inválido",
            "Pedido de Protesto não Permitido para o Título",
            "Título com Ordem de Protesto Emitida",
            "Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto",
            "Código para Baixa/Devolução Inválido",
            "Prazo para Baixa/Devolução Inválido",
            "Código da Moeda Inválido",
            "Nome do Sacado não Informado",
            "Tipo/Número de Inscrição do Sacado Inválidos",
            "Endereço do Sacado não Informado",
            "CEP Inválido",
            "CEP sem Praça de Cobrança (não Localizado)",
            "CEP Referente a um Banco Correspondente",
            "CEP Incompatível com a Unidade da Federação",
            "Unidade da Federação Inválida",
            "Tipo/Número de Inscrição do Sacador/Avalista Inválidos",
            "Sacador/Avalista não Informado",
            "Nosso Número no Banco Correspondente não Informado",
            "Código do Banco Correspondente não Informado",
            "Código da Multa Inválido",
            "Data da Multa Inválida",
            "Valor/Percentual da Multa Inválido",
            nullptr,  // 60: three lines, below
            "Alteração da Agência Cobradora/DV Inválida",
            "Tipo de Impressão Inválido",
            "Entrada para Título já Cadastrado",
            "Número da Linha Inválido",
            "Código do Banco para Débito Inválido",
            "Agência/Conta/DV para Débito Inválido",
            "Dados para Débito Incompatível com a Identificação da Emissão do Bloqueto",
            "Débito Automático Agendado",
            "Débito não Agendado - Erro nos Dados da Remessa",
            "Débito não Agendado - Sacado não Consta do Cadastro de Autorizante",
            "Débito não Agendado - Cedente não Autorizado pelo Sacado",
            "Débito não Agendado - Cedente não Participa da Modalidade Débito Automático",
            "Débito não Agendado - Código de Moeda Diferente de Real (R$)",
            "Débito não Agendado - Data de Vencimento Inválida",
            "Débito não Agendado, Conforme seu Pedido, Título não Registrado",
            "Débito não Agendado - Tipo/Número de Inscrição do Debitado Inválido",
            "Transferência para Desconto não Permitida para a Carteira do Título",
            "Data Inferior ou Igual ao Vencimento para Débito Automático",
            "Data Juros de Mora Inválida",
            "Data do Desconto Inválida",
            "Literal REMESSA-TESTE - Válido só p/ fase testes",
            "Literal REMESSA-TESTE - Obrigatório p/ fase testes",
            "Tipo/Número de Inscrição do Sacado Inválido para a Modalidade",
            "Valor Mínimo/Máximo do Título Inválido",
            "Percentual Mínimo/Máximo do Título Inválido",
            "Quantidade de Pagamentos Parciais Inválida",
            "Título não Permite Pagamento Parcial",
            "Número da remessa menor/igual remessa anterior",
            "Código de Identificação do Título no Banco Inválido",
            "Identificação do Tipo de Pagamento Inválida",
            "Data Limite de Pagamento Inválida",
            "Código de Baixa por Decurso de Prazo Inválido",
            "Registro Header de Arquivo Inválido",
            "Registro Header de Lote Inválido",
            "Registro Trailer de Lote Inválido",
            "Registro Trailer de Arquivo Inválido",
            "Quantidade de Registros do Lote Divergente",
            "Quantidade de Lotes do Arquivo Divergente",
            "Código de DDD inválido"};
        // Stops the build when a text is added or dropped. One missing entry would shift the code
        // of all texts after it; the count catches that, but not two texts swapped with each
        // other.
        static_assert(std::size(textos) == 99);
        Motivos r;
        // Index 0 becomes code 1, so the first entry is stored as "01-Código do Banco Inválido".
        // The null entry gets an empty text for the moment, which keeps the codes after 60 in
        // their places.
        for (int i = 0; i < 99; ++i)
            r[i + 1] = textos[i] ? ZeroFill(i + 1, 2) + QLatin1Char('-') + QString::fromUtf8(textos[i]) : QString();
        // Fills the gap left by the null entry. This text has line breaks inside it and already
        // carries its own "60-" prefix, so it must not go through the loop that adds one.
        r[60] = QStringLiteral("60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
                               "\"Cedente não cadastrado\" ou\r\n"
                               "\"Agência Cedente não cadastrada ou desativada\"");
        return r;
    }();
    return m;
}

// Settlement channels of CNAB 240. CodMotivoRejeicaoToDescricao shows these captions whole, while
// CodigoLiquidacao_Descricao cuts the first three characters off, so a new row must keep the form
// of two digits and a hyphen.
const Motivos& CanaisLiquidacao240()
{
    static const Motivos m = {
        {2, QStringLiteral("02-Casa Lotérica")}, {3, QStringLiteral("03-Agências CAIXA")},
        {4, QStringLiteral("04-Compensação Eletrônica")}, {5, QStringLiteral("05-Compensação Convencional")},
        {6, QStringLiteral("06-Internet Banking")}, {7, QStringLiteral("07-Correspondente Bancário")},
        {8, QStringLiteral("08-Em Cartório")}, {9, QStringLiteral("09-Comandada Banco")},
        {10, QStringLiteral("10-Comandada Cliente via Arquivo")}, {11, QStringLiteral("11-Comandada Cliente On-line")},
        {12, QStringLiteral("12-Decurso Prazo - Cliente")}, {13, QStringLiteral("13-Decurso Prazo - Banco")},
        {14, QStringLiteral("14-Protestado")}};
    return m;
}

// Tariff reasons, reached from CodMotivoRejeicaoToDescricao for a tariff debit in CNAB 240. The
// codes run from 1 to 21 and then jump to 31, 42 and 45, which is why the numbers are written out
// here rather than taken from the position.
const Motivos& Tarifas240()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Tarifa de Extrato de Posição")},
        {2, QStringLiteral("02-Tarifa de Manutenção de Título Vencido")},
        {3, QStringLiteral("03-Tarifa de Sustação")},
        {4, QStringLiteral("04-Tarifa de Protesto")},
        {5, QStringLiteral("05-Tarifa de Outras Instruções")},
        {6, QStringLiteral("06-Tarifa de Outras Ocorrências")},
        {7, QStringLiteral("07-Tarifa de Envio de Duplicata ao Sacado")},
        {8, QStringLiteral("08-Custas de Protesto")},
        {9, QStringLiteral("09-Custas de Sustação de Protesto")},
        {10, QStringLiteral("10-Custas de Cartório Distribuidor")},
        {11, QStringLiteral("11-Custas de Edital")},
        {12, QStringLiteral("12-Redisponibilização de Arquivo Retorno Eletrônico")},
        {13, QStringLiteral("13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação")},
        {14, QStringLiteral("14-Tarifa Sobre Reapresentação Automática")},
        {15, QStringLiteral("15-Banco de Sacados")},
        {16, QStringLiteral("16-Tarifa Sobre Informações Via Fax")},
        {17, QStringLiteral("17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)")},
        {18, QStringLiteral("18-Emissão de Bloqueto Pré-impresso CAIXA matricial")},
        {19, QStringLiteral("19-Emissão de Bloqueto Pré-impresso CAIXA A4")},
        {20, QStringLiteral("20-Emissão de Bloqueto Padrão CAIXA")},
        {21, QStringLiteral("21-Emissão de Bloqueto/Carnê")},
        {31, QStringLiteral("31-Emissão de Aviso de Vencido")},
        {42, QStringLiteral("42-Alteração cadastral de dados do título - sem emissão de aviso")},
        {45, QStringLiteral("45-Emissão de 2ª via de Bloqueto Cobrança Registrada")}};
    return m;
}

// Settlement channels of CNAB 400, a shorter list than that of CNAB 240: codes 5 and 12 to 14 are
// absent, and 2 and 7 have other captions. Keep the two tables apart even though many rows agree.
const Motivos& CanaisLiquidacao400()
{
    static const Motivos m = {
        {2, QStringLiteral("02-Unidade Lotérica")}, {3, QStringLiteral("03-Agências CAIXA")},
        {4, QStringLiteral("04-Compensação Eletrônica")}, {6, QStringLiteral("06-Internet Banking")},
        {7, QStringLiteral("07-Correspondente CAIXAqui")}, {8, QStringLiteral("08-Em Cartório")},
        {9, QStringLiteral("09-Comandada Banco")}, {10, QStringLiteral("10-Comandada Cliente via Arquivo")},
        {11, QStringLiteral("11-Comandada Cliente On-line")}};
    return m;
}

// Rejection reasons of the CNAB 400 return: every code from 1 to 71, without a code prefix.
const Motivos& Rejeicoes400()
{
    // Built once like the CNAB 240 list, with the code given by the position, but the texts are
    // stored bare. A caller that wants the number on screen has to add it.
    static const Motivos m = [] {
        static const char* const textos[] = {
            "Remessa sem registro tipo 0",
            "Identificação inválida de arquivo de Remessa",
            "Identificação inválida do serviço",
            "Identificação do Beneficiário não cadastrada",
            "Código do Beneficiário inválido",
            "Tipo de inscrição do Beneficiário inválido",
            "Número de inscrição do Beneficiário inválido",
            "Nome do Beneficiário não informado",
            "Código do banco inválido",
            "Data de geração da Remessa inválida",
            "Número sequencial do registro inválido",
            "Número de Remessa já Processada",
            "Registro tipo 0 em duplicidade",
            "Código do registro detalhe inválido",
            "Literal Remessa Inválida para fase de Testes",
            "Número de inscrição do Pagador inválido",
            "Nome do Pagador não informado",
            "Endereço do Pagador não informado",
            "CEP do Pagador inválido",
            "Cidade do Pagador não informada",
            "UF do Pagador inválida",
            "Literal REM.TST válida somente para a fase de Testes",
            "Tipo de inscrição do Pagador inválido",
            "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)",
            "Dígito do Nosso Número não confere",
            "Código de ocorrência inválido",
            "Número do documento não informado",
            "Data de vencimento inválida",
            "Valor do título inválido",
            "Espécie do título inválida",
            "Aceite inválido",
            "Data de emissão inválida",
            "Data de emissão posterior à data de vencimento",
            "Valor de juros inválido",
            "Data do desconto inválida",
            "Valor do desconto inválido",
            "Valor do IOF inválido",
            "Valor do abatimento inválido",
            "Código da instrução inválido",
            "Prazo de protesto/devolução inválido",
            "Título não cadastrado para alteração",
            "Título já baixado ou liquidado",
            "Modalidade de cobrança inválida",
            "Código de emissão do bloqueto inválido",
            "Código de postagem do bloqueto inválido",
            "Data de multa inválida",
            "Valor de multa inválido",
            "Nome do Sacador/Avalista não informado",
            "Número de inscrição do Sacador/Avalista inválido",
            "Número de remessa inválido",
            "Quantidade de registros divergente",
            "Código de moeda inválido",
            "“USO DA EMPRESA” obrigatório",
            "Remessa sem registro tipo 9",
            "Registro tipo 9 em duplicidade",
            "Identificacao inválida da empresa na CAIXA",
            "Identificacao inválida da empresa na CAIXA",
            "Identificacao inválida da empresa na CAIXA",
            "Identificacao inválida da empresa na CAIXA",
            "Mensagem do registro tipo 2 inválida",
            "Registro tipo 2 sem registro detalhe anterior",
            "Tipo de pagamento inválido",
            "Quantidade de pagamentos parciais inválida",
            "Valor mínimo/máximo de pagamento inválido",
            "Percentual mínimo/máximo de pagamento inválido",
            "E-mail do Pagador inválido",
            "Telefone celular do Pagador inválido",
            "Envio de SMS não contratado",
            "Envio de e-mail não contratado",
            "Título com envio de SMS já solicitado",
            "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"};
        // Guards the link between position and code. The four equal texts near the end are codes
        // 56 to 59; removing them as repeats would move code 60 and all later ones, and this check
        // would then stop the build.
        static_assert(std::size(textos) == 71);
        Motivos r;
        // Index 0 is stored under 1 and index 70 under 71, so the map has no entry for reason 0.
        for (int i = 0; i < 71; ++i)
            r[i + 1] = QString::fromUtf8(textos[i]);
        return r;
    }();
    return m;
}

// The instruction that caused the tariff of a CNAB 400 return.
const Motivos& InstrucoesTarifa400()
{
    // These numbers follow the CNAB 400 movement codes written by Ocorrencia400, for example 03
    // for granting a rebate. They are used only for occurrence 31, the tariff on overdue titles.
    static const Motivos m = {
        {1, QStringLiteral("01-Entrada de Título")}, {2, QStringLiteral("02-Pedido de Baixa")},
        {3, QStringLiteral("03-Concessão de Abatimento")}, {4, QStringLiteral("04-Cancelamento de Abatimento")},
        {5, QStringLiteral("05-Alteração de Vencimento")}, {6, QStringLiteral("06-Alteração do uso da Empresa")},
        {7, QStringLiteral("07-Alteração do Prazo de Protesto")}, {8, QStringLiteral("08-Alteração do Prazo de Devolução")},
        {9, QStringLiteral("09-Alteração de outros dados")},
        {10, QStringLiteral("10-Alt de dados c/ emissão / emissão de bloqueto")},
        {11, QStringLiteral("11-Alteração da opção de Protesto para Devolução")},
        {12, QStringLiteral("12-Alteração da opção de Devolução para Protesto")}};
    return m;
}

// Movement code for positions 109 and 110 of the CNAB 400 records. The numbering differs from that
// of TipoOcorrenciaToCodRemessa, which serves CNAB 240: granting a rebate is 03 here and 04 there,
// changing the due date 05 here and 06 there. Mixing up the two functions would send a valid code
// with another meaning.
QString Ocorrencia400(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("03");
    case toRemessaCancelarAbatimento: return QStringLiteral("04");
    case toRemessaAlterarVencimento: return QStringLiteral("05");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("06");
    case toRemessaAlterarPrazoProtesto: return QStringLiteral("07");
    case toRemessaAlterarPrazoDevolucao: return QStringLiteral("08");
    case toRemessaAlterarOutrosDados: return QStringLiteral("09");
    case toRemessaAlterarDadosEmissaoBloqueto: return QStringLiteral("10");
    case toRemessaAlterarProtestoDevolucao: return QStringLiteral("11");
    case toRemessaAlterarDevolucaoProtesto: return QStringLiteral("12");
    // Registration lands here, and so does a type that has no case above. The code alone can't
    // tell the two apart, so the detail writer hands it to RecusarOcorrenciaSemCodigo together
    // with the title before it builds a record.
    default: return QStringLiteral("01");
    }
}

// Kind-of-document code of segment P, compared without regard to letter case or surrounding
// blanks.
QString Especie240(const QString& especie)
{
    // The position in this list is the code: CH is 01, DM is 02 and CPR, the last, is 25. A new
    // kind may only be added at the end, since an insertion would renumber those behind it.
    static const char* const siglas[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                                         "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    const QString e = especie.trimmed().toUpper();
    for (int i = 0; i < int(std::size(siglas)); ++i)
        if (e == QLatin1String(siglas[i]))
            return ZeroFill(i + 1, 2);
    // A kind outside the list, or an empty one, becomes 99. OU is such a case: it gives 99 here
    // but has its own code, 09, in CNAB 400.
    return QStringLiteral("99");
}

// Kind-of-document code of the CNAB 400 detail, compared as segment P compares it; empty for
// any other kind.
QString Especie400(const QString& especie)
{
    // The codes are not those of segment P: DS is 03 here and 04 there, LC is 06 here and 07
    // there. The numbers have gaps, so this is a chain of comparisons and not a list by position.
    // The detail writer pads the result to two digits with ZeroFill.
    const QString e = especie.trimmed().toUpper();
    if (e == QLatin1String("DM")) return QStringLiteral("01");
    if (e == QLatin1String("NP")) return QStringLiteral("02");
    if (e == QLatin1String("DS")) return QStringLiteral("03");
    if (e == QLatin1String("NS")) return QStringLiteral("05");
    if (e == QLatin1String("LC")) return QStringLiteral("06");
    if (e == QLatin1String("OU")) return QStringLiteral("09");
    return QString();
}

// Two digits written as one field, at position 61 of segment P and position 28 of the CNAB 400
// detail. The choice comes from the payee's ResponEmissao, so it is the same for all titles of a
// remittance as long as that setting stays unchanged.
QString EmissaoDistribuicao(TZUZuResponEmissao r)
{
    switch (r) {
    case tbCliEmite: return QStringLiteral("20");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    }
    // Reached only by a value outside the four cases; it is then treated like tbCliEmite.
    return QStringLiteral("20");
}

// One-digit kind of registration for the two CNAB 240 headers: 1 for a natural person, 2 for
// anything else. The CNAB 400 records need two digits and choose 01 or 02 on their own.
QString Inscricao(TZUZuPessoa p)
{
    return p == pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace ZUZuCaixaEconomica_

namespace cef = ZUZuCaixaEconomica_;

// Sets the sizes and limits that the base class and the methods below work with. The two write-off
// limits follow the width of the day fields, so they must change together with those fields.
TZUZuCaixaEconomica::TZUZuCaixaEconomica(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // Write-off days: two digits in the CNAB 400 detail, three in segment P.
    fpDiasMaximosBaixa400 = 99;
    // Largest value that fits positions 225 to 227 of segment P. GerarRegistroTransacao240 passes
    // it to ExigirPrazoBaixa before it writes the days.
    fpDiasMaximosBaixa240 = 999;
    fpNumero = 104;
    fpDigito = 0;
    fpNome = QStringLiteral("Caixa Economica Federal");
    // Counts only the free part of the number. NossoNumeroComposto puts the two modality digits in
    // front, which makes 17 digits in print and in the check digit. LerRetorno400 sets this field
    // too and has it restored when it ends.
    fpTamanhoMaximoNossoNum = 15;
    fpTamanhoAgencia = 5;
    fpTamanhoConta = 10;
    fpTamanhoCarteira = 2;
    // One entry of several lines.
    fpOrientacoesBanco.clear();
    fpOrientacoesBanco.append(QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n")
                              + QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n")
                              + QStringLiteral("Ouvidoria: 0800 725 7474\r\n")
                              + QStringLiteral("     caixa.gov.br      "));
}

QString TZUZuCaixaEconomica::GetLocalPagamento()
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// Returns the two digits that open the nosso número. The first is the portfolio, 1 for RG and 2
// for SR; the second is the issuer, 4 when CarteiraEnvio is tceCedente and 1 otherwise. An RG
// title issued by the payee gives "14", an SR title issued by the bank "21". The portfolio is
// compared exactly, so "rg" in small letters is refused as well.
QString TZUZuCaixaEconomica::Modalidade(TZUZuTitulo* t)
{
    QString carteira;
    if (t->Carteira() == QLatin1String("RG"))
        carteira = QStringLiteral("1");
    else if (t->Carteira() == QLatin1String("SR"))
        carteira = QStringLiteral("2");
    else
        RaiseBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""));
    return carteira + (t->CarteiraEnvio == tceCedente ? QStringLiteral("4") : QStringLiteral("1"));
}

// The 17 digits from which print, check digit, bar code and records are derived. Non-digits are
// dropped and the rest is filled with zeros to 15: number 123 with modality 14 becomes
// 14000000000000123. The record writers take the last 15 with mid(2), because the modality has a
// field of its own there.
QString TZUZuCaixaEconomica::NossoNumeroComposto(TZUZuTitulo* t)
{
    return Modalidade(t) + ZeroFill(OnlyNumber(t->NossoNumero()), 15);
}

// The digit covers the modality as well as the number, so moving a title from RG to SR, or
// changing who issues it, can change the digit although the number stays the same.
QString TZUZuCaixaEconomica::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    return DigitoRestoModulo11(fpModulo, NossoNumeroComposto(t));
}

// Only the last six characters of the payee code take part. The title is not used; the parameter
// lets callers pass what they have. The digit appears in the printed payee field and inside the
// bar code, and both must come from here to agree.
QString TZUZuCaixaEconomica::CalcularDVCedente(TZUZuTitulo*)
{
    return DigitoRestoModulo11(fpModulo, Cedente()->CodigoCedente.right(6));
}

// Printed form, for example 14000000000000123, a hyphen and the check digit. The modality stays in
// front because the digit was computed over it.
QString TZUZuCaixaEconomica::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return NossoNumeroComposto(t) + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

// Printed form: agency 01234 and code 123456 give 1234/123456- followed by the check digit. Only
// the last four characters of the agency are shown, while the code is printed as it is stored,
// without filling.
QString TZUZuCaixaEconomica::MontarCampoCodigoCedente(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia().right(4) + QLatin1Char('/') + c->CodigoCedente + QLatin1Char('-') + CalcularDVCedente(t);
}

// Puts together the bank's free field and leaves the rest of the bar code, with bank, due date and
// amount, to CodigoBarrasComDigito. With a six-digit payee code the field has 25 digits: 6 for the
// code, 1 for its check digit, 17 for the nosso número and 1 final digit.
QString TZUZuCaixaEconomica::MontarCodigoBarras(TZUZuTitulo* t)
{
    const QString nn = NossoNumeroComposto(t);
    // The 17 digits are not copied in order: the two modality digits are set between the groups of
    // the number. From 14000000000000123 come 000, then 1, then 000, then 4, then 000000123. The
    // indexes count from 0, so mid(0, 1) and mid(1, 1) are the modality and mid(2, 3), mid(5, 3)
    // and mid(8, 9) are the 15 digits.
    const QString livre = ZeroFill(Cedente()->CodigoCedente, 6) + CalcularDVCedente(t) + nn.mid(2, 3) + nn.mid(0, 1)
        + nn.mid(5, 3) + nn.mid(1, 1) + nn.mid(8, 9);
    // The last digit is computed over the 24 digits before it, the payee's check digit included,
    // so it can only be added once the whole field is in place.
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre + DigitoRestoModulo11(fpModulo, livre), fpNome);
}

// Reverse of TipoOcorrenciaToCodRemessa, row for row, in the CNAB 240 numbering. A code added to
// one must be added to the other, or a movement would not survive the way there and back.
TZUZuTipoOcorrencia TZUZuCaixaEconomica::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaConcederDesconto;
    case 8: return toRemessaCancelarDesconto;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 11: return toRemessaCancelarInstrucaoProtesto;
    case 13: return toRemessaDispensarJuros;
    case 31: return toRemessaAlterarNomeEnderecoSacado;
    // Code 1 and a number without a case both come back as a registration, so the caller can't see
    // from the result that a code was unknown.
    default: return toRemessaRegistrar;
    }
}

// Gives the movement code that GerarRegistroTransacao240 repeats in positions 16 and 17 of its
// segments. CNAB 400 has a different set of codes and takes them from Ocorrencia400.
QString TZUZuCaixaEconomica::TipoOcorrenciaToCodRemessa(TZUZuTipoOcorrencia TipoOcorrencia)
{
    switch (TipoOcorrencia) {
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
    // A type without a case yields the code of a registration. GerarRegistroTransacao240 therefore
    // passes code and title to RecusarOcorrenciaSemCodigo before it uses the value.
    default: return QStringLiteral("01");
    }
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuCaixaEconomica::GerarRegistroHeader240(int NumeroRemessa)
{
    // A new remittance starts its counters again, whatever an earlier one left.
    fQtRegLote = 0;
    fValorTotalDocs = Money();

    TZUZuCedente* c = Cedente();
    const QString insc = cef::Inscricao(c->TipoInscricao());
    const QString agDigito = ZerosADireita(c->AgenciaDigito, 1);
    // The clock is read once for date, time and both headers. Separate readings could fall on two
    // days when a file is made around midnight.
    const QDateTime agora = Clock::Now();
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    // Fields are given as start position, counted from 1, and width, and they follow one another
    // without a gap: 53 plus 5 is 58, where the next one starts, and the last ends at 240.
    // Widening a field means moving all those after it. LerRetorno240 expects agency, payee code,
    // name and file number at these same positions.
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, OnlyNumber(c->CNPJCPF())).zeros(33, 20).number(53, 5, OnlyNumber(c->Agencia()))
        .text(58, 1, agDigito).number(59, 6, c->CodigoCedente).zeros(65, 7).literal(72, QStringLiteral("0"))
        .text(73, 30, c->Nome).text(103, 30, QStringLiteral("CAIXA ECONOMICA FEDERAL")).blanks(133, 10)
        .literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("050")).zeros(167, 5).blanks(172, 20)
        .text(192, 20, ZUZuBoleto()->Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"))
        .blanks(212, 4).blanks(216, 25);

    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    // The batch header looks like the file header but its widths differ: the registration number
    // has 15 places instead of 14 and the remittance number 8 instead of 6. Positions can't be
    // copied from one record to the other.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).literal(12, QStringLiteral("00"))
        .literal(14, QStringLiteral("030")).blanks(17, 1).literal(18, insc).number(19, 15, OnlyNumber(c->CNPJCPF()))
        .number(34, 6, c->CodigoCedente).zeros(40, 14).number(54, 5, OnlyNumber(c->Agencia())).text(59, 1, agDigito)
        .number(60, 6, c->CodigoCedente).zeros(66, 7).literal(73, QStringLiteral("0")).text(74, 30, c->Nome)
        .blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
    // Both headers come back as a single text. If the caller stores it as one list entry, the
    // title count in the trailer, list size minus one, works out.
    return a.toString() + CRLF + l.toString();
}

// Writes segments P, Q and R of one title, plus segment S when the title has messages, and returns
// them as one text. Everything that may refuse the title is meant to happen before the two
// counters are updated at the end, so a new check belongs above that point.
QString TZUZuCaixaEconomica::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString mov = TipoOcorrenciaToCodRemessa(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    // Called even when the nosso número is blank, so a portfolio other than RG or SR stops the
    // title here in that case too.
    const QString modalidade = Modalidade(t);
    // A title without a number goes out with fifteen zeros. Otherwise the two modality digits are
    // cut off, since segment P carries them separately at position 41.
    const QString nn = t->NossoNumero().trimmed().isEmpty() ? QString(15, QLatin1Char('0')) : NossoNumeroComposto(t).mid(2);
    const QString agDigito = ZerosADireita(c->AgenciaDigito, 1);

    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // Code for position 118, which holds one character. A code set on the title wins and is cut to
    // its first character; without one, 1 stands for interest given and 3 for none.
    QString codigoJuros = t->CodigoMora().isEmpty() ? (juros ? QStringLiteral("1") : QStringLiteral("3"))
                                                    : t->CodigoMora().left(1);
    const QDate venc = t->Vencimento();
    // This decides the protest field at position 221 and needs both a valid date and a positive
    // number of days. The test on protestoDepois below is a different one: it compares the date
    // with the due date and affects only the write-off code.
    const bool protesto = t->DataProtesto().isValid() && t->DiasDeProtesto() > 0;
    // A write-off date on or before the due date counts as none: no limit is checked and the day
    // field gets 0. With a due date of 10 May and a write-off on 10 June the difference is 31
    // days.
    const bool baixaDepois = t->DataBaixa().isValid() && t->DataBaixa() > venc;
    if (baixaDepois)
        TZUZuTitulo::ExigirPrazoBaixa(int(DiasEntre(venc, t->DataBaixa())), fpDiasMaximosBaixa240);
    const bool protestoDepois = t->DataProtesto().isValid() && t->DataProtesto() > venc;
    // Code 2 is used only when a protest falls after the due date and no write-off does. If both
    // do, the write-off wins. With neither date the code is still 1, with 0 days.
    const QString codigoBaixa = protestoDepois && !baixaDepois ? QStringLiteral("2") : QStringLiteral("1");

    // Seven message lines at most: two in segment R and five in segment S.
    const QStringList& m = t->Mensagem;
    ExigirLinhasMensagem(t, 7);
    // One or two lines go to segment S alone and leave the places in segment R blank. From the
    // third line on, the first two move to segment R and segment S takes the rest, so no line is
    // sent twice.
    const bool linhasNoR = m.size() >= 3;

    // The numbering is taken from a copy, so a refused title leaves the counters as they were.
    int32_t registros = fQtRegLote;
    // Writes positions 1 to 17, common to the segments, and takes the next sequence number as it
    // does so. The calls must therefore stand in the order in which the segments are joined. In a
    // new batch a title without messages uses 1, 2 and 3, and the next title starts at 4.
    auto inicio = [&](FixedRecord& r, const char* segmento) {
        r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
            .number(9, 5, ++registros).literal(14, QLatin1String(segmento)).blanks(15, 1).literal(16, mov);
    };

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    inicio(p, "P");
    // Amounts are written in cents. Dates and amounts that depend on interest, discount, protest
    // or write-off are passed empty or as 0 when the matching flag is off, so code, date and value
    // of a group agree. At position 196 the document number stands in when SeuNumero is empty.
    p.number(18, 5, OnlyNumber(c->Agencia())).text(23, 1, agDigito).text(24, 6, ZerosADireita(c->CodigoCedente, 6))
        .zeros(30, 11).text(41, 2, ZerosADireita(modalidade, 2)).number(43, 15, nn).literal(58, QStringLiteral("1"))
        .literal(59, QStringLiteral("1")).literal(60, QStringLiteral("2")).literal(61, cef::EmissaoDistribuicao(c->ResponEmissao))
        .text(63, 11, t->NumeroDocumento).blanks(74, 4).date(78, 8, venc, QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).zeros(101, 5).literal(106, QStringLiteral("0"))
        .text(107, 2, cef::Especie240(t->EspecieDoc)).text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).literal(118, codigoJuros)
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0).literal(142, desconto ? QStringLiteral("1") : QStringLiteral("0"))
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento))
        .text(196, 25, t->SeuNumero.isEmpty() ? t->NumeroDocumento : t->SeuNumero)
        .literal(221, protesto ? QStringLiteral("1") : QStringLiteral("3")).number(222, 2, protesto ? t->DiasDeProtesto() : 0)
        .literal(224, codigoBaixa).number(225, 3, baixaDepois ? DiasEntre(venc, t->DataBaixa()) : 0)
        .literal(228, QStringLiteral("09")).zeros(230, 10).blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    inicio(q, "Q");
    // The guarantor kind at position 154 depends on the name: without a name it is 0, otherwise 2
    // for a legal person and 1 for the rest. Number and name are written from the guarantor's data
    // in all cases.
    q.literal(18, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1")).number(19, 15, OnlyNumber(s.CNPJCPF))
        .text(34, 40, s.NomeSacado).text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 8, OnlyNumber(s.CEP)).text(137, 15, s.Cidade).text(152, 2, s.UF)
        .literal(154, av.NomeAvalista.isEmpty() ? QStringLiteral("0") : av.Pessoa == pJuridica ? QStringLiteral("2")
                                                                                               : QStringLiteral("1"))
        .number(155, 15, OnlyNumber(av.CNPJCPF)).text(170, 40, av.NomeAvalista).blanks(210, 3).blanks(213, 20)
        .blanks(233, 8);

    // PercentualMulta holds the fine in both forms, and MultaValorFixo says whether it is an
    // amount (code 1) or a percentage (code 2). A fixed fine therefore also needs a value above
    // zero here, or it is written as no fine.
    const bool multa = t->PercentualMulta > 0;
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    inicio(r, "R");
    // Segment R is written even without a fine, because it also carries the payer's e-mail and the
    // first message lines. A fine of 2 percent is code 2 with 200 hundredths at position 75. When
    // the title has no fine date, the day after the due date is taken.
    r.literal(18, QStringLiteral("0")).zeros(19, 8).zeros(27, 15).literal(42, QStringLiteral("0")).zeros(43, 8).zeros(51, 15)
        .literal(66, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        .date(67, 8, multa ? (t->DataMulta.isValid() ? t->DataMulta : venc.addDays(1)) : QDate(), QStringLiteral("ddMMyyyy"))
        .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 10)
        .text(100, 40, linhasNoR ? m[0] : QString()).text(140, 40, linhasNoR ? m[1] : QString())
        .text(180, 50, s.Email).blanks(230, 11);

    QString texto = p.toString() + CRLF + q.toString() + CRLF + r.toString();

    if (!m.isEmpty()) {
        FixedRecord seg = RegistroCnab(240, QStringLiteral("Segmento S"));
        inicio(seg, "S");
        // With one or two lines the form code is 2 and the text is a single field of 140; two
        // lines are joined by " / " to share it.
        if (m.size() <= 2) {
            const QString mensagem = m.size() == 2 ? m[0] + QStringLiteral(" / ") + m[1] : m[0];
            seg.literal(18, QStringLiteral("2")).literal(19, QStringLiteral("00")).text(21, 140, mensagem)
                .literal(161, QStringLiteral("00")).blanks(163, 78);
        } else {
            // Lines 3 to 7, forty characters each (lines 1 and 2 are in segment R).
            QString linhas;
            // Padding to 40 keeps lines in fixed columns: the third message starts at position 19,
            // the fourth at 59. Five lines make exactly the 200 characters of the field. The upper
            // bound of 7 matches the limit checked at the start of the method.
            for (int i = 2; i < qMin<int>(int(m.size()), 7); ++i)
                linhas += PadRight(m[i], 40);
            seg.literal(18, QStringLiteral("3")).text(19, 200, linhas).blanks(219, 22);
        }
        texto += CRLF + seg.toString();
    }

    // fQtRegLote counts segments, not titles, so it grows by 3, or by 4 when there is a segment S.
    // The trailer needs it in this form for its record counts.
    fQtRegLote = registros;
    fValorTotalDocs += t->ValorDocumento;
    return texto;
}

QString TZUZuCaixaEconomica::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // The totals are copied and cleared before the records are built, so the counters are back at
    // zero even if building a trailer stops. A second call without new titles would report no
    // segments and a zero total.
    const int32_t detalhes = fQtRegLote;
    const Money total = fValorTotalDocs;
    fQtRegLote = 0;
    fValorTotalDocs = Money();

    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // The batch count adds 2 to the segments, for the batch header and this trailer. Two titles
    // without messages give 6 segments and so 8 records. The title count is the list size less the
    // header entry, which assumes one entry for each title; qMax keeps it from going below zero on
    // an empty list.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, detalhes + 2).number(24, 6, qMax(int(ARemessa.size()) - 1, 0))
        .number(30, 17, Centavos(total)).zeros(47, 6).zeros(53, 17).zeros(70, 6).zeros(76, 17).blanks(93, 31)
        .blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    // Adds 4 to the segments: two headers and two trailers, so 6 segments make 10 records. The
    // batch count is fixed at 1 because the writers above put everything into batch 0001.
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, detalhes + 4).blanks(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuCaixaEconomica::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // The sequence number is fixed at 1, so this must be the first record of the list; the details
    // count on from the list size. LerRetorno400 reads agency, payee code, name, date and file
    // number at these same positions.
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA")).literal(27, c->Agencia().right(4))
        .number(31, 6, c->CodigoCedente).blanks(37, 10).text(47, 30, c->Nome).literal(77, QStringLiteral("104"))
        .text(80, 15, QStringLiteral("C ECON FEDERAL")).date(95, 6, Clock::Today(), QStringLiteral("ddMMyy"))
        .blanks(101, 289).number(390, 5, NumeroRemessa).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Adds the detail of one title, followed by a message record when there are two or more message
// lines. It also changes the title itself, replacing Instrucao1 and Instrucao2. The list is
// touched only in the last statement, so a title refused on the way leaves no record behind.
void TZUZuCaixaEconomica::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // Six message lines at most: the message record holds six.
    ExigirLinhasMensagem(t, 6);
    TZUZuCedente* c = Cedente();
    const QString modalidade = ZerosADireita(Modalidade(t), 2);
    // Zeros are sent for an RG title issued by the bank, even if the title has a number. This
    // differs from segment P, which sends zeros when the number is blank.
    const QString nn = t->Carteira() == QLatin1String("RG") && t->CarteiraEnvio == tceBanco
        ? QString(15, QLatin1Char('0')) : NossoNumeroComposto(t).mid(2);
    const QDate venc = t->Vencimento();
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > venc;
    const bool baixa = t->DataBaixa().isValid() && t->DataBaixa() > venc;
    // The limit is checked only when the write-off days will really be written. With a protest
    // after the due date, the write-off date is ignored for this record.
    if (baixa && !protesto)
        TZUZuTitulo::ExigirPrazoBaixa(int(DiasEntre(venc, t->DataBaixa())), fpDiasMaximosBaixa400);
    // Overwrites what the caller had set: 01 with a protest after the due date, 02 otherwise. Both
    // fields are then read from the title when the detail is built, so these lines must stay above
    // it.
    t->Instrucao1 = protesto ? QStringLiteral("01") : QStringLiteral("02");
    t->Instrucao2 = QStringLiteral("00");
    // One field serves both purposes, and Instrucao1 tells which is meant. A protest comes first,
    // then a write-off, and 99 is sent when neither date lies after the due date. A write-off 30
    // days after the due date gives 02 with 30.
    const int64_t dias = protesto ? DiasEntre(venc, t->DataProtesto()) : baixa ? DiasEntre(venc, t->DataBaixa()) : 99;

    const QString inscricao = c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02");
    const QString agencia = OnlyNumber(c->Agencia()).right(4);
    const QString ocorrencia = cef::Ocorrencia400(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(ocorrencia, t, 400, fpNome);
    // Three outcomes: zeros without a discount, the date as ddMMyy when it is later than 1 January
    // 2000, and 777777 when there is a discount but no such date. A discount until 15 March 2024
    // is written as 150324.
    QString dataDesconto = QStringLiteral("000000");
    if (Positivo(t->ValorDesconto))
        dataDesconto = t->DataDesconto.isValid() && t->DataDesconto > QDate(2000, 1, 1)
            ? t->DataDesconto.toString(QStringLiteral("ddMMyy")) : QStringLiteral("777777");
    // Stricter than segment P, where an interest amount is enough: here DataMoraJuros must be
    // valid as well. The date written is nevertheless the one returned by InicioJuros.
    const bool dataJuros = Positivo(t->ValorMoraJuros) && t->DataMoraJuros.isValid();
    const TZUZuSacado& s = t->Sacado;

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // The record type is 7 when the trimmed Convenio has more than six characters and 1 otherwise;
    // LerRetorno400 accepts both. The first message line goes in at position 77. The sequence
    // number is the list size plus 1, so with only the header in the list the first detail is
    // number 2.
    d.literal(1, c->Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1")).literal(2, inscricao)
        .number(4, 14, OnlyNumber(c->CNPJCPF())).literal(18, agencia).number(22, 6, OnlyNumber(c->CodigoCedente))
        .literal(28, cef::EmissaoDistribuicao(c->ResponEmissao)).literal(30, QStringLiteral("00"))
        .textRight(32, 25, OnlyNumber(t->SeuNumero)).text(57, 2, modalidade).number(59, 15, nn).blanks(74, 3)
        .text(77, 30, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first()).literal(107, QStringLiteral("01"))
        .literal(109, ocorrencia).text(111, 10, t->NumeroDocumento).date(121, 6, venc, QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("104")).literal(143, QStringLiteral("00000"))
        .text(148, 2, ZeroFill(cef::Especie400(t->EspecieDoc), 2)).text(150, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1, 2))
        .text(159, 2, ZeroFill(t->Instrucao2, 2)).number(161, 13, Centavos(t->ValorMoraJuros)).literal(174, dataDesconto)
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).literal(219, s.Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QLatin1Char(' ') + s.Complemento.trimmed())
        .text(315, 12, s.Bairro).number(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade.trimmed()).text(350, 2, s.UF)
        .date(352, 6, dataJuros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyy")).number(358, 10, MultaEmCentavos(t))
        .text(368, 22, s.NomeSacado).literal(390, QStringLiteral("00")).number(392, 2, dias).literal(394, QStringLiteral("1"))
        .number(395, 6, int(ARemessa.size()) + 1);
    QString registro = d.toString();

    const QStringList& m = t->Mensagem;
    // A single message line is already complete in the detail. From two lines on a second record
    // is needed, and it repeats the first line so that it holds the whole message.
    if (m.size() >= 2) {
        // The record has six places but the title may have fewer lines; an index past the end
        // gives an empty text instead of an access outside the list.
        auto linha = [&m](int i) { return i < m.size() ? m[i] : QString(); };
        FixedRecord r = RegistroCnab(400, QStringLiteral("Mensagem"));
        // Repeats payee, modality, nosso número and movement code of the detail, at the same
        // positions, which ties the message to its title. It takes the number after the detail's,
        // hence the 2, as the list has not grown in between.
        r.literal(1, QStringLiteral("2")).literal(2, inscricao).number(4, 14, OnlyNumber(c->CNPJCPF())).literal(18, agencia)
            .number(22, 6, OnlyNumber(c->CodigoCedente)).blanks(28, 4).blanks(32, 25).text(57, 2, modalidade)
            .number(59, 15, nn).blanks(74, 33).literal(107, QStringLiteral("01")).literal(109, ocorrencia).blanks(111, 29)
            .literal(140, QStringLiteral("104")).text(143, 40, linha(0)).text(183, 40, linha(1)).text(223, 40, linha(2))
            .text(263, 40, linha(3)).text(303, 40, linha(4)).text(343, 40, linha(5)).blanks(383, 12)
            .number(395, 6, int(ARemessa.size()) + 2);
        registro += CRLF + r.toString();
    }
    // Detail and message are handed over in one call, so they can't be separated by another
    // record.
    AdicionarRegistro(ARemessa, registro);
}

void TZUZuCaixaEconomica::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // The trailer is computed from the list as it stands, so this has to come after the last
    // title.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuCaixaEconomica::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list must hold at least the file header: first() on an empty list is not allowed. The
    // reference also means the list must not be altered while the header is in use.
    const QString& h = ARetorno.first();
    // The bank is checked before anything is stored, so a file of another bank leaves bankslip and
    // payee as they were.
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    const QString nome = Campo(h, 73, 30).trimmed();
    const QString agencia = Campo(h, 53, 5).trimmed();
    // These five digits and the one at position 64 are together the six-digit payee code that
    // GerarRegistroHeader240 writes at 59. That is why they are joined again for the check and for
    // CodigoCedente.
    const QString conta = Campo(h, 59, 5).trimmed();
    const QString digitoConta = Campo(h, 64, 1);
    b->NumeroArquivo = Inteiro(h, 158, 6);

    const DatasDoArquivo datas;
    // The batch header is the second line. A file of one line gets an empty text here, which
    // avoids reading past the end of the list.
    const QString lote = ARetorno.size() > 1 ? ARetorno[1] : QString();
    // Day, month and the last two digits of the year are read from separate positions. In a
    // ddMMyyyy field that starts at 192 the year occupies 196 to 199, so its last two digits begin
    // at 198. The credit date below follows the same pattern from 200. A date that is not valid
    // keeps the earlier value.
    const QDate dataArquivo = datas.Data(lote, 192, 194, 198, 2);
    if (dataArquivo.isValid())
        b->DataArquivo = dataArquivo;
    const QDate dataCredito = datas.Data(lote, 200, 202, 206, 2);
    if (dataCredito.isValid())
        b->DataCreditoLanc = dataCredito;
    // The length follows the kind the payee has at this moment, not the kind in the file. The
    // field has 15 places from 19 to 33: a CNPJ is its last 14 digits, a CPF its last 11, which
    // start at 23.
    const QString inscricao = c->TipoInscricao() == pJuridica ? Campo(lote, 19, 15).trimmed().right(14)
                                                              : Campo(lote, 23, 11).trimmed().right(11);

    // Runs before the payee is overwritten and before the title list is cleared, so a file that is
    // refused here costs neither.
    ValidarDadosRetorno(agencia, conta + digitoConta, inscricao, true);
    if (b->LeCedenteRetorno) {
        // The kind first: the number is checked as a CPF or a CNPJ by it.
        c->setTipoInscricao(Campo(lote, 18, 1) == QLatin1String("1") ? pFisica : pJuridica);
        c->Nome = nome;
        c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        c->setConta(conta);
        c->AgenciaDigito = QStringLiteral("0");
        c->ContaDigito = digitoConta;
        c->CodigoCedente = conta + digitoConta;
    }

    // Titles from an earlier reading are dropped even if this file brings none; with fewer than
    // three lines the list stays empty.
    b->ListadeBoletos().Clear();
    if (ARetorno.size() < 3)
        return;
    // Points to the title opened by the latest segment T. Segments U and W carry no title of their
    // own and are added to this one, so the order of the lines in the file matters.
    TZUZuTitulo* t = nullptr;
    CampoRepetido carteira(40, 2), canal(214, 2), agenciaCobradora(100, 5);
    TextosDaLeitura textos;
    // Leaves out the first line, already read as the header, and the last. The batch records in
    // between are passed over because the branches act only on segments T, U and W.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // Position 14 is index 13, since Campo counts from 1 and at() from 0. A shorter line gives
        // a null character, which matches none of the segments.
        const QChar segmento = l.size() >= 14 ? l.at(13) : QChar();
        if (segmento == QLatin1Char('T')) {
            t = b->CriarTituloNaLista();
            t->SeuNumero = textos(QStringView(l).mid(105, 25).trimmed());
            t->NumeroDocumento = textos.Campo(l, 59, 11);
            const QStringView codigo = QStringView(l).mid(15, 2);
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            t->Sacado.NomeSacado = textos.Campo(l, 149, 40);
            const QDate venc = datas.Data(l, 74, 76, 80, 2);
            if (venc.isValid())
                t->setVencimento(venc);
            t->ValorDocumento = Valor(l, 82, 15);
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            t->setNossoNumero(textos.Campo(l, 42, 15));
            t->setCarteira(carteira(l));
            // The two digits at 214 change meaning with the movement code: a settlement channel
            // for 06, 09 and 17, a rejection reason for 02, 03, 26 and 30. For other movements,
            // such as the tariffs of 28, they are not read.
            if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17")) {
                t->CodigoLiquidacao = canal(l);
                t->CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(Inteiro(l, 214, 2));
                const int forma = Inteiro(l, 216, 2);
                t->Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro") : forma == 2 ? QStringLiteral("Cheque") : QString();
            } else if (codigo == QLatin1String("02") || codigo == QLatin1String("03") || codigo == QLatin1String("26")
                       || codigo == QLatin1String("30")) {
                const int motivo = Inteiro(l, 214, 2);
                // Zero means that there is no reason, and nothing is added. Otherwise number and
                // text are added together so that both lists keep the same length; "08" on a
                // rejected registration adds "8" and "08-Nosso Número Inválido".
                if (motivo != 0) {
                    t->MotivoRejeicaoComando.append(QString::number(motivo));
                    t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
                }
            }
            const int banco = Inteiro(l, 97, 3, -1);
            // A collecting bank of 0 is stored as 104, this bank's own number; another number is
            // kept as read.
            t->Liquidacao.Banco = banco == 0 ? 104 : banco;
            t->Liquidacao.Agencia = agenciaCobradora(l);
            t->Liquidacao.Origem.clear();
        } else if (!t) {
            // A segment before the first T has no title to go to and is skipped.
            continue;
        } else if (segmento == QLatin1Char('U')) {
            // Six of the eight digits are enough to tell a filled date from zeros: day, month and
            // the first half of the year. With zeros the title keeps the date it had. The credit
            // date is handled in the same way.
            if (Inteiro(l, 138, 6) != 0)
                t->DataOcorrencia = datas.DDMMAAAA(l, 138);
            if (Inteiro(l, 146, 6) != 0)
                t->DataCredito = datas.DDMMAAAA(l, 146);
            // Eight amounts of 15 digits follow one another from 18 to 137, directly before the
            // dates at 138 and 146. They replace what the title held, zeros included.
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorPago = Valor(l, 78, 15);
            t->ValorRecebido = Valor(l, 93, 15);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        } else if (segmento == QLatin1Char('W')) {
            // The reason is read strictly; code and text are added together, so the two
            // lists stay in step when the reading stops here.
            const QString motivo = Campo(l, 29, 2);
            // The type is taken from this line's own movement code and not from the title.
            // CodOcorrenciaToTipo and the reason lookup both depend on the layout setting, so it
            // must be c240 for the texts to fit.
            const QString texto = CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(Inteiro(l, 16, 2)), StrToIntStrict(motivo));
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(texto);
        }
    }
}

void TZUZuCaixaEconomica::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The nosso número of this bank is read with its full 15 digits; the caller's size
    // comes back when the reading ends.
    GuardaTamanhoNossoNumero guarda(this);
    fpTamanhoMaximoNossoNum = 15;

    // As in the CNAB 240 reader, the list must not be empty, and the bank is checked before fields
    // of the bankslip are set.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);
    const DatasDoArquivo datas;
    const QString nome = Campo(h, 47, 30).trimmed();
    const QString agencia = Campo(h, 27, 4);
    const QString codigo = Campo(h, 31, 6).trimmed();
    b->NumeroArquivo = Inteiro(h, 390, 5);
    const QDate dataArquivo = datas.DDMMAA(h, 95);
    if (dataArquivo.isValid())
        b->DataArquivo = dataArquivo;

    // The header carries the last four digits of the payee's five-digit agency.
    ValidarDadosRetorno(AgenciaComoCedente(agencia, c->Agencia()), codigo, QString(), true);
    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        c->setAgencia(agencia);
        c->CodigoCedente = codigo;
    }

    // From here on the earlier titles are gone; the checks that can refuse the file stand above
    // this line.
    b->ListadeBoletos().Clear();
    if (ARetorno.size() < 3)
        return;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString tipo = Campo(l, 1, 1);
        // Types 1 and 7 are the two detail forms that GerarRegistroTransacao400 can write. Other
        // records between header and trailer are skipped without creating a title.
        if (tipo != QLatin1String("1") && tipo != QLatin1String("7"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 59, 15);
        t->NumeroDocumento = Campo(l, 117, 10);
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        const QDate ocorrencia = datas.DDMMAA(l, 111);
        // The three dates of a detail are stored only when they are valid, so a blank or zero
        // field doesn't erase the value the new title started with.
        if (ocorrencia.isValid())
            t->DataOcorrencia = ocorrencia;
        const QDate venc = datas.DDMMAA(l, 147);
        if (venc.isValid())
            t->setVencimento(venc);
        t->ValorDocumento = Valor(l, 153, 13);
        LerValoresDetalhe400(t, l);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->setCarteira(Campo(l, 57, 2));
        t->setNossoNumero(Campo(l, 59, 15));
        const QDate credito = datas.DDMMAA(l, 294);
        if (credito.isValid())
            t->DataCredito = credito;
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuCaixaEconomica::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // The table follows LayoutRemessa even while a return file is being read, so that setting must
    // match the file. Code 2 means a confirmed registration under c240 and a manual write-off
    // otherwise.
    return TipoDoCodigo(ZUZuBoleto()->LayoutRemessa == c240 ? cef::Ocorrencias240() : cef::Ocorrencias400(), CodOcorrencia);
}

QString TZUZuCaixaEconomica::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // Reverse lookup in the same table. In both tables a type stands in one row only, so the
    // number found is unique; the same type can still have another number in the other layout.
    return CodigoDoTipo(ZUZuBoleto()->LayoutRemessa == c240 ? cef::Ocorrencias240() : cef::Ocorrencias400(), TipoOcorrencia);
}

QString TZUZuCaixaEconomica::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    return DescricaoDoTipo(ZUZuBoleto()->LayoutRemessa == c240 ? cef::Ocorrencias240() : cef::Ocorrencias400(), TipoOcorrencia);
}

// Turns a reason number into text. The number has no meaning by itself, since the occurrence type
// selects the list: under c240 a 3 is "03-Código do Segmento Inválido" for a refused registration,
// "03-Agências CAIXA" for a settlement and "03-Tarifa de Sustação" for a tariff. A type without a
// list gives an empty text.
QString TZUZuCaixaEconomica::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    if (ZUZuBoleto()->LayoutRemessa == c240) {
        switch (t) {
        case toRetornoAlteracaoOutrosDadosRejeitada:
        case toRetornoInstrucaoRejeitada:
        case toRetornoRegistroConfirmado:
        // Confirmed registrations share the rejection list, because LerRetorno240 also reads a
        // reason for movement 02.
        case toRetornoRegistroRecusado: return MotivoOuOutros(&cef::Rejeicoes240(), CodMotivo);
        case toRetornoBaixado:
        case toRetornoLiquidado: return MotivoOuOutros(&cef::CanaisLiquidacao240(), CodMotivo);
        case toRetornoDebitoTarifas: return MotivoOuOutros(&cef::Tarifas240(), CodMotivo);
        default: return QString();
        }
    }
    // Reached for layouts other than c240. Fewer types have reasons here: the confirmed
    // registration and the general tariff debit fall to the empty text, and only the tariff on
    // overdue titles looks up the instruction that caused it.
    switch (t) {
    case toRetornoBaixado:
    case toRetornoLiquidado: return MotivoOuOutros(&cef::CanaisLiquidacao400(), CodMotivo);
    case toRetornoRegistroRecusado: return TextoDoMotivo(&cef::Rejeicoes400(), CodMotivo);
    case toRetornoTarifaDeManutencaoDeTitulosVencidos: return TextoDoMotivo(&cef::InstrucoesTarifa400(), CodMotivo);
    default: return QString();
    }
}

QString TZUZuCaixaEconomica::CodigoLiquidacao_Descricao(int CodLiquidacao)
{
    // The channel's name is the CNAB 240 caption without its code.
    static const Motivos nomes = [] {
        Motivos m;
        // Derived from the CNAB 240 captions, so a channel added there appears here too. The cut
        // of three characters removes the code and the hyphen: "06-Internet Banking" becomes
        // "Internet Banking".
        for (const auto& [codigo, texto] : cef::CanaisLiquidacao240())
            m[codigo] = texto.mid(3);
        return m;
    }();
    // LerRetorno240 uses this for CodigoLiquidacaoDescricao. The layout setting plays no part
    // here, unlike in CodMotivoRejeicaoToDescricao.
    return TextoDoMotivo(&nomes, CodLiquidacao);
}
