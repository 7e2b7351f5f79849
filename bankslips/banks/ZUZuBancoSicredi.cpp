/*
 * Implements the slip, remittance and return layouts of bank 748 in CNAB 400 and CNAB 240. Static
 * tables translate occurrence and reason codes, and the boleto's LayoutRemessa picks the table set
 * even while a return file is read, so it has to match that file. For writing, year, generation
 * code, five-digit sequence and check digit form one nine-digit number shared by bar code and
 * records; for reading, LerNossoNumeroRetorno splits it again. Writers must run as header, titles,
 * trailer, because sequence numbers and totals come from the list built so far. Readers check the
 * header before they replace the title list.
 */
#include "bankslips/banks/ZUZuBancoSicredi.h"

#include <map>
#include <vector>
#include <QFileInfo>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoSicrediArq {

// ---------------------------------------------------------------------------
// Occurrence codes of the return files

const TabelaOcorrencias& ParesComuns()
{
    // Codes that mean the same in both layouts. The lookups pass this table together with Pares400
    // or Pares240, so a code whose meaning depends on the layout must stay out of it: 24 is an
    // entry refused for its postal code in CNAB 400 but a withdrawal from the notary's office in
    // CNAB 240.
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado},
        {3, toRetornoRegistroRecusado},
        {6, toRetornoLiquidado},
        {9, toRetornoBaixado},
        {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
        {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
        {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {23, toRetornoEntradaEmCartorio},
        {28, toRetornoDebitoTarifas},
        {30, toRetornoAlteracaoDadosRejeitados}};
    return v;
}

// Pairs valid in CNAB 400 alone. Some kinds also exist in CNAB 240 under another number: a refused
// write-off is 27 here and 36 there, a refused instruction 32 here and 26 there. A code added here
// needs its text in Textos400 as well, since descriptions are looked up by number.
const TabelaOcorrencias& Pares400()
{
    static const TabelaOcorrencias v = {
        {10, toRetornoBaixadoInstAgencia},     {15, toRetornoLiquidadoEmCartorio},
        {24, toRetornoEntradaRejeitaCEPIrregular}, {27, toRetornoBaixaRejeitada},
        {29, toRetornoRejeicaoSacado},         {32, toRetornoInstrucaoRejeitada},
        {33, toRetornoAlteracaoDadosNovaEntrada}, {34, toRetornoRetiradoDeCartorio},
        {35, toRetornoAceiteSacado}};
    return v;
}

// Pairs valid in CNAB 240 alone, with Textos240 as the matching text table. Code 27 shows why the
// two layouts cannot be merged: here it confirms a change of other data, in Pares400 it is a
// refused write-off.
const TabelaOcorrencias& Pares240()
{
    static const TabelaOcorrencias v = {
        {7, toRetornoRecebimentoInstrucaoConcederDesconto}, {8, toRetornoRecebimentoInstrucaoCancelarDesconto},
        {24, toRetornoRetiradoDeCartorio},   {25, toRetornoBaixaPorProtesto},
        {26, toRetornoInstrucaoRejeitada},   {27, toRetornoAlteracaoUsoCedente},
        {36, toRetornoBaixaRejeitada},       {51, toRetornoTituloDDAReconhecidoPagador},
        {52, toRetornoTituloDDANaoReconhecidoPagador}};
    return v;
}

// Texts keyed by the same numbers as ParesComuns. The two tables must keep the same set of codes,
// because TipoOcorrenciaToDescricao goes from kind to number through the pairs and from number to
// text through these rows.
const TabelaTextos& TextosComuns()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Entrada Confirmada")},
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {6, QStringLiteral("06-Liquidação")},
        {9, QStringLiteral("09-Baixa")},
        {12, QStringLiteral("12-Confirmação do Recebimento Instrução de Abatimento")},
        {13, QStringLiteral("13-Confirmação do Recebimento Instrução de Cancelamento Abatimento")},
        {14, QStringLiteral("14-Confirmação do Recebimento Instrução Alteração de Vencimento")},
        {17, QStringLiteral("17-Liquidação após Baixa ou Liquidação Título não Registrado")},
        {19, QStringLiteral("19-Confirmação do Recebimento Instrução de Protesto")},
        {20, QStringLiteral("20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto")},
        {23, QStringLiteral("23-Entrada de Título em Cartório")},
        {28, QStringLiteral("28-Débito de Tarifas Custas")},
        {30, QStringLiteral("30-Alteração Rejeitada")}};
    return m;
}

// Covers the same nine codes as Pares400. The two-digit number is part of each text, so changing a
// code means changing both the key and the start of its text.
const TabelaTextos& Textos400()
{
    static const TabelaTextos m = {
        {10, QStringLiteral("10-Baixado Conforme Instruções da Cooperativa de Crédito")},
        {15, QStringLiteral("15-Liquidação em Cartório")},
        {24, QStringLiteral("24-Entrada Rejeitada Por Cep Irregular")},
        {27, QStringLiteral("27-Baixa Rejeitada")},
        {29, QStringLiteral("29-Rejeição do Pagador")},
        {32, QStringLiteral("32-Instrução Rejeitada")},
        {33, QStringLiteral("33-Confirmação de Pedido de Alteração de Outros Dados")},
        {34, QStringLiteral("34-Retirado de Cartório e Manutenção em Carteira")},
        {35, QStringLiteral("35-Aceite do Pagador")}};
    return m;
}

// Covers the same nine codes as Pares240. Code 24 has a different text in Textos400, so the layout
// has to be chosen before the text is looked up.
const TabelaTextos& Textos240()
{
    static const TabelaTextos m = {
        {7, QStringLiteral("07-Confirmação do Recebimento da Instrução de desconto")},
        {8, QStringLiteral("08-Confirmação do Recebimento do Cancelamento do desconto")},
        {24, QStringLiteral("24-Retirada de Cartório e Manutenção em Carteira")},
        {25, QStringLiteral("25-Protestado e Baixado")},
        {26, QStringLiteral("26-Instrução Rejeitada")},
        {27, QStringLiteral("27-Confirmação do Pedido de Alteração de Outros Dados")},
        {36, QStringLiteral("36-Baixa Rejeitada")},
        {51, QStringLiteral("51-Título Dda Reconhecido Pelo Pagador")},
        {52, QStringLiteral("52-Título Dda não Reconhecido Pelo Pagador")}};
    return m;
}

// ---------------------------------------------------------------------------
// Reason codes. Each group serves some occurrence kinds; its letter codes are compared
// letter for letter, its numeric codes as numbers. A strict group stops on a code that
// is neither one of its letters nor a number.

struct Rotulo {
    // Kept as text and not as a number, so that the leading zero of "01" survives into the
    // description. It is read as Latin-1, while texto is read as UTF-8 because of its accents.
    const char* codigo;
    const char* texto;
};

// One reason table for one or more occurrence kinds. CodMotivoRejeicaoToDescricao tries letras
// first, then, if converteNumero allows it, reads the code as a number and tries numeros; what
// neither map holds ends in a general "other reasons" text or, in a strict group, possibly in an
// error.
struct GrupoMotivos {
    // GrupoDoTipo returns the first group that lists a kind, so a kind put into two groups of the
    // same layout would use the earlier one and the later rows would not be seen.
    std::vector<TZUZuTipoOcorrencia> tipos;
    std::map<QString, QString> letras;
    // Keyed by value, so "1" and "01" in a file find the same row, while the stored text still
    // shows the code as the table writes it.
    std::map<int, QString> numeros;
    // When false, a code missing from letras gets the general text at once and numeros is not
    // consulted. The estrito flag then has no effect, because it is tested after this one.
    bool converteNumero = true;
    // Concerns codes that cannot be read as a number. A number that is simply missing from numeros
    // still gets the general text, even in a strict group.
    bool estrito = false;
};

// Texts in the form code, separator, text; "codigo" keeps its digits as written.
void Acrescenta(GrupoMotivos& g, const QString& separador, std::initializer_list<Rotulo> rotulos)
{
    // The code itself decides which map a row enters: "01" converts and becomes key 1 with the
    // text "01 - Código do banco inválido", while "A1" does not and stays a letter key. Rows are
    // assigned by key, so a later row with the same code replaces an earlier one; Grupo400 depends
    // on that.
    for (const Rotulo& r : rotulos) {
        const QString codigo = QString::fromLatin1(r.codigo);
        const QString texto = codigo + separador + QString::fromUtf8(r.texto);
        int n = 0;
        if (StrToInt32(codigo, &n))
            g.numeros[n] = texto;
        else
            g.letras[codigo] = texto;
    }
}

// The rows of `dicionario` whose codes are listed, in the form code, separator, text.
void AcrescentaDe(GrupoMotivos& g, const QString& separador, const std::map<QString, const char*>& dicionario,
                  std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos) {
        // A listed code that is missing from the dictionary is still added, with nothing after the
        // separator. A mistyped code in a group's list therefore shows up as a bare code such as
        // "Z1-" and not as an error.
        const auto it = dicionario.find(QString::fromLatin1(c));
        Acrescenta(g, separador, {{c, it != dicionario.end() ? it->second : ""}});
    }
}

// The two layouts format their reasons differently: "01 - Código do banco inválido" in CNAB 240
// and "A5-Pagador não cadastrado" in CNAB 400. The fallback texts in CodMotivoRejeicaoToDescricao
// do not use these constants and carry " - " in both layouts.
const QString Sep240 = QStringLiteral(" - ");
const QString Sep400 = QStringLiteral("-");

// Reason groups of CNAB 240, built by the lambda on the first call and kept for the rest of the
// program. GrupoDoTipo hands out pointers into this vector, which stay valid because nothing
// changes it after it is built.
const std::vector<GrupoMotivos>& Grupos240()
{
    static const std::vector<GrupoMotivos> grupos = [] {
        std::vector<GrupoMotivos> v;
        GrupoMotivos rejeicoes;
        // Confirmed entries share this table with the three kinds of refusal. Refused write-offs,
        // code 36 in this layout, are not listed here or in another group, so their reasons come
        // out as "Outros motivos". The group is not strict: an unknown letter code also gets that
        // text and does not stop the reading.
        rejeicoes.tipos = {toRetornoAlteracaoDadosRejeitados, toRetornoInstrucaoRejeitada, toRetornoRegistroConfirmado,
                           toRetornoRegistroRecusado};
        // One list fills both maps: 01 to 99, with gaps, go to numeros and A1 to A8 to letras. A
        // code in a gap, such as 70, is described as "70 - Outros motivos".
        Acrescenta(rejeicoes, Sep240, {
            {"01", "Código do banco inválido"},
            {"02", "Código do registro detalhe inválido"},
            {"03", "Código do segmento inválido"},
            {"04", "Código de movimento não permitido para a carteira"},
            {"05", "Código de movimento inválido"},
            {"06", "Tipo/número de inscrição do beneficiário inválidos"},
            {"07", "Agência/conta/DV inválido"},
            {"08", "Nosso número inválido"},
            {"09", "Nosso número duplicado"},
            {"10", "Carteira inválida"},
            {"11", "Forma de cadastramento do título inválida"},
            {"12", "Tipo de documento inválido"},
            {"13", "Identificação da emissão do boleto inválida"},
            {"14", "Identificação da distribuição do boleto inválida"},
            {"15", "Características da cobrança incompatíveis"},
            {"16", "Data de vencimento inválida"},
            {"17", "Data de vencimento anterior à data de emissão"},
            {"18", "Vencimento fora do prazo de operação"},
            {"19", "Título a cargo de bancos correspondentes com vencimento inferior ao prazo mínimo"},
            {"20", "Valor do título inválido"},
            {"21", "Espécie do título inválida"},
            {"22", "Espécie não permitida para a carteira"},
            {"23", "Aceite inválido"},
            {"24", "Data da emissão inválida"},
            {"25", "Data da emissão posterior à data de entrada"},
            {"26", "Código de juros de mora inválido"},
            {"27", "Valor/taxa de juros de mora inválido"},
            {"28", "Código do desconto inválido"},
            {"29", "Valor do desconto maior ou igual ao valor do título"},
            {"30", "Desconto a conceder não confere"},
            {"31", "Concessão de desconto - já existe desconto anterior"},
            {"32", "Valor do IOF inválido"},
            {"33", "Valor do abatimento inválido"},
            {"34", "Valor do abatimento maior ou igual ao valor do título"},
            {"35", "Valor a conceder não confere"},
            {"36", "Concessão de abatimento - já existe abatimento anterior"},
            {"37", "Código para protesto inválido"},
            {"38", "Prazo para protesto inválido"},
            {"39", "Pedido de protesto não permitido para o título"},
            {"40", "Título com ordem de protesto emitida"},
            {"41", "Pedido de cancelamento/sustação para título sem instrução de protesto"},
            {"42", "Código para baixa/devolução inválido"},
            {"43", "Prazo para baixa/devolução inválido"},
            {"44", "Código da moeda inválido"},
            {"45", "Nome do pagador não informado"},
            {"46", "Tipo/número de inscrição do pagador inválidos"},
            {"47", "Endereço do pagador não informado"},
            {"48", "CEP inválido"},
            {"49", "CEP sem praça de cobrança (não localizado)"},
            {"50", "CEP referente a um banco correspondente"},
            {"51", "CEP incompatível com a unidade da federação"},
            {"52", "Unidade da federação inválida"},
            {"53", "Tipo/número de inscrição do sacador/avalista inválidos"},
            {"54", "Sacador/avalista não informado"},
            {"55", "Nosso número no banco correspondente não informado"},
            {"56", "Código do banco correspondente não informado"},
            {"57", "Código da multa inválido"},
            {"58", "Data da multa inválida"},
            {"59", "Valor/percentual da multa inválido"},
            {"60", "Movimento para título não cadastrado"},
            {"61", "Alteração da agência cobradora/DV inválida"},
            {"62", "Tipo de impressão inválido"},
            {"63", "Entrada para título já cadastrado"},
            {"64", "Número da linha inválido"},
            {"79", "Data juros de mora inválido"},
            {"80", "Data do desconto inválida"},
            {"84", "Número do contrato de cobrança inválido"},
            {"85", "Título com pagamento vinculado"},
            {"86", "Seu número inválido"},
            {"87", "e-mail/SMS enviado"},
            {"88", "e-mail Lido"},
            {"89", "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
            {"90", "e-mail devolvido - caixa postal cheia"},
            {"91", "e-mail/número do celular do pagador não informado"},
            {"92", "Pagador optante por boleto eletrônico - e-mail não enviado"},
            {"93", "Código para emissão de boleto não permite envio de e-mail"},
            {"94", "Código da carteira inválido para envio de e-mail"},
            {"95", "Contrato não permite o envio de e-mail"},
            {"96", "Número de contrato inválido"},
            {"97", "Rejeição da alteração do prazo limite de recebimento"},
            {"98", "Rejeição de dispensa de prazo limite de recebimento"},
            {"99", "Rejeição da alteração do número do título dado pelo cedente"},
            {"A1", "Rejeição da alteração do número controle do participante"},
            {"A2", "Rejeição da alteração dos dados do pagador"},
            {"A3", "Rejeição da alteração dos dados do sacador/avalista"},
            {"A4", "Sacado DDA"},
            {"A5", "Registro Rejeitado – Título já Liquidado"},
            {"A6", " Código do convenente inválido ou encerrado"},
            {"A7", " Título já se encontra na situação Pretendida"},
            {"A8", " Valor do Abatimento inválido para cancelamento"},
        });
        v.push_back(rejeicoes);

        // Used twice, by the write-off group and by the settlement group. The array behind an
        // initializer_list lives as long as this variable, so it may be passed to Acrescenta here
        // but must not be returned or stored for later use.
        const std::initializer_list<Rotulo> liquidacao = {
            {"01", "Por saldo"},
            {"02", "Por conta"},
            {"03", "Liquidação no guichê de caixa em dinheiro"},
            {"04", "Compensação eletrônica"},
            {"05", "Compensação convencional"},
            {"06", "Por meio eletrônico"},
            {"07", "Após feriado local"},
            {"08", "Em cartório"},
            {"30", "Liquidação no guichê de caixa em cheque"},
            {"31", "Liquidação em banco correspondente"},
        };
        // Write-offs accept the settlement codes 01 to 08, 30 and 31 plus their own 09 to 15. The
        // two lists do not overlap, so the order of the two Acrescenta calls does not matter as
        // long as that remains true.
        GrupoMotivos baixado;
        baixado.tipos = {toRetornoBaixado};
        baixado.estrito = true;
        Acrescenta(baixado, Sep240, liquidacao);
        Acrescenta(baixado, Sep240, {
            {"09", "Comandada banco"},
            {"10", "Comandada cliente arquivo"},
            {"11", "Comandada cliente on-line"},
            {"12", "Decurso prazo - cliente"},
            {"13", "Decurso prazo - banco"},
            {"14", "Protestado"},
            {"15", "Título excluído"},
        });
        v.push_back(baixado);

        // Serves ordinary settlements and those after a write-off, without the write-off codes:
        // reason 09 reads "Comandada banco" for a written-off title but "09 - Outros motivos"
        // here.
        GrupoMotivos liquidado;
        liquidado.tipos = {toRetornoLiquidado, toRetornoLiquidadoAposBaixaOuNaoRegistro};
        liquidado.estrito = true;
        Acrescenta(liquidado, Sep240, liquidacao);
        v.push_back(liquidado);

        // LerRetorno240 skips segments with movement 28 before it creates a title, so this table
        // answers direct calls of CodMotivoRejeicaoToDescricao and not that reader. Numbers
        // missing from the list, such as 07, get the general text.
        GrupoMotivos tarifas;
        tarifas.tipos = {toRetornoDebitoTarifas};
        tarifas.estrito = true;
        Acrescenta(tarifas, Sep240, {
            {"01", "Tarifa de extrato de posição"},
            {"02", "Tarifa de manutenção de título vencido"},
            {"03", "Tarifa de sustação"},
            {"04", "Tarifa de protesto"},
            {"05", "Tarifa de outras instruções"},
            {"06", "Tarifa de outras ocorrências"},
            {"08", "Custas de protesto"},
            {"09", "Custas de sustação de protesto"},
            {"10", "Custas de cartório distribuidor"},
            {"11", "Custas de edital"},
            {"12", "Tarifa sobre devolução de título vencido"},
            {"13", "Tarifa sobre registro cobrada na baixa/liquidação"},
            {"17", "Tarifa sobre prorrogação de vencimento"},
            {"18", "Tarifa sobre alteração de abatimento/desconto"},
            {"19", "Tarifa sobre arquivo mensal (Em ser)"},
            {"20", "Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
        });
        v.push_back(tarifas);
        return v;
    }();
    return grupos;
}

// The bank's reason texts of the CNAB 400 file; a group takes the codes it lists, and
// a few groups word a code their own way.
const std::map<QString, const char*>& Letras400()
{
    // A pool of texts, not a table used for lookups. A row takes effect when a group in Grupos400
    // lists its code, so a new row alone changes nothing in the descriptions. Codes such as A9, B1
    // or M2 are absent because their groups supply their own wording.
    static const std::map<QString, const char*> m = {
        {QStringLiteral("A1"), "Praça pagadora não cadastrada"},
        {QStringLiteral("A2"), "Tipo de cobrança do título divergente com a praça pagadora"},
        {QStringLiteral("A3"), "Agência depositária divergente: atualiza o cadastro de praças da agência cedente"},
        {QStringLiteral("A4"), "Beneficiário não cadastrado ou possui CNPJ/CPF inválido"},
        {QStringLiteral("A5"), "Pagador não cadastrado"},
        {QStringLiteral("A6"), "Data da instrução/ocorrência inválida"},
        {QStringLiteral("A8"), "Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
        {QStringLiteral("B4"), "Tipo de moeda inválido"},
        {QStringLiteral("B5"), "Tipo de desconto/juros inválido"},
        {QStringLiteral("B6"), "Mensagem padrão não cadastrada"},
        {QStringLiteral("B7"), "Seu número inválido"},
        {QStringLiteral("B8"), "Percentual de multa inválido"},
        {QStringLiteral("B9"), "Valor ou percentual de juros inválido"},
        {QStringLiteral("C4"), "Título ainda não foi confirmado pela centralizadora"},
        {QStringLiteral("C5"), "Título rejeitado pela centralizadora"},
        {QStringLiteral("C6"), "Título já liquidado"},
        {QStringLiteral("C7"), "Título já baixado"},
        {QStringLiteral("C8"), "Existe mesma instrução pendente de confirmação para este título"},
        {QStringLiteral("C9"), "Instrução prévia de concessão de abatimento não existe ou não confirmada"},
        {QStringLiteral("D1"), "Título dentro do prazo de vencimento (em dia)"},
        {QStringLiteral("D2"), "Espécie de documento não permite protesto de título"},
        {QStringLiteral("D5"), "Quantidade inválida no pedido de boletos pré-impressos da cobrança sem registro"},
        {QStringLiteral("D7"), "Cidade ou Estado do pagador não foi informado"},
        {QStringLiteral("F3"), "Instrução inválida, este título está caucionado/descontado"},
        {QStringLiteral("F6"), "Nosso número/número da parcela fora de sequência - total de parcelas inválido"},
        {QStringLiteral("F7"), "Falta de comprovante de prestação de serviço"},
        {QStringLiteral("F8"), "Nome do beneficiário incompleto/incorreto"},
        {QStringLiteral("F9"), "CNPJ/CPF incompatível com o nome do pagador/sacador avalista"},
        {QStringLiteral("G1"), "CNPJ/CPF do pagador incompatível com a espécie"},
        {QStringLiteral("G2"), "Título aceito: sem a assinatura do pagador"},
        {QStringLiteral("G3"), "Título aceito: rasurado ou rasgado"},
        {QStringLiteral("G4"), "Título aceito: falta título(agência cedente deverá enviá-lo)"},
        {QStringLiteral("G5"), "Praça de pagamento incompatível com o endereço"},
        {QStringLiteral("G6"), "Título aceito: sem endosso ou beneficiário irregular"},
        {QStringLiteral("G7"), "Título aceito: valor por extenso diferente do valor numérico"},
        {QStringLiteral("G8"), "Saldo maior que o valor do título"},
        {QStringLiteral("G9"), "Tipo de endosso inválido"},
        {QStringLiteral("H1"), "Nome do pagador incompleto/incorreto"},
        {QStringLiteral("H5"), "Recebimento de liquidação fora da rede Sicredi - VLB inferior - via compensação"},
        {QStringLiteral("H6"), "Recebimento de liquidação fora da rede Sicredi - VLB superior - via compensação"},
        {QStringLiteral("H7"), "Espécie de documento necessita beneficiário ou avalista PJ"},
        {QStringLiteral("H8"), "Recebimento de liquidação fora da rede Sicredi - contingência via compensação"},
        {QStringLiteral("H9"), "Dados do título não conferem com disquete"},
        {QStringLiteral("I1"), "Pagador e sacador avalista são a mesma pessoa"},
        {QStringLiteral("I2"), "Aguardar um dia útil após o vencimento para protestar"},
        {QStringLiteral("I3"), "Data do vencimento rasurada"},
        {QStringLiteral("I4"), "Vencimento - extenso não confere com número"},
        {QStringLiteral("I5"), "Falta data de vencimento no título"},
        {QStringLiteral("I6"), "DM/DMI sem comprovante autenticado ou declaração"},
        {QStringLiteral("I7"), "Comprovante ilegível para conferência e microfilmagem"},
        {QStringLiteral("I8"), "Nome solicitado não confere com emitente ou pagador"},
        {QStringLiteral("I9"), "Confirmar se são dois emitentes; se sim, indicar os dados dos dois"},
        {QStringLiteral("J1"), "Endereço do pagador igual ao do sacador ou do portador"},
        {QStringLiteral("J2"), "Endereço do apresentante incompleto ou não informado"},
        {QStringLiteral("J3"), "Rua/número inexistente no endereço"},
        {QStringLiteral("J4"), "Falta endossodo favorecido para o apresentante"},
        {QStringLiteral("J5"), "Data da emissão rasurada"},
        {QStringLiteral("J6"), "Falta assinatura do pagador no título"},
        {QStringLiteral("J7"), "Nome do apresentante não informado/incompleto/incorreto"},
        {QStringLiteral("J8"), "Erro de preenchimento do título"},
        {QStringLiteral("J9"), "Título com direito de regresso vencido"},
        {QStringLiteral("K1"), "Título apresentado em duplicidade"},
        {QStringLiteral("K2"), "Título ja protestado"},
        {QStringLiteral("K3"), "Letra de câmbio vencida - falta aceite do pagador"},
        {QStringLiteral("K4"), "Falta declaração de saldo assinada no título"},
        {QStringLiteral("K5"), "Contrato de câmbio - falta conta gráfica"},
        {QStringLiteral("K6"), "Ausência do documento físico"},
        {QStringLiteral("K7"), "Pagador falecido"},
        {QStringLiteral("K8"), "Pagador apresentou quitação do título"},
        {QStringLiteral("K9"), "Título de outra jurisdição territorial"},
        {QStringLiteral("L1"), "Título com emissão anterior à concordata do pagador"},
        {QStringLiteral("L2"), "Pagador consta na lista de falência"},
        {QStringLiteral("L3"), "Apresentante não aceita publicação de edital"},
        {QStringLiteral("L4"), "Dados do sacador em branco ou inválido"},
        {QStringLiteral("X0"), "Pago com cheque"},
        {QStringLiteral("X1"), "Regularização centralizadora - rede Sicredi"},
        {QStringLiteral("X2"), "Regularização centralizadora - compensação"},
        {QStringLiteral("X3"), "Regularização centralizadora - banco correspondente"},
        {QStringLiteral("X4"), "Regularização centralizadora - VLB inferior - via compensação"},
        {QStringLiteral("X5"), "Regularização centralizadora - VLB superior - via compensação"},
        {QStringLiteral("X6"), "Pago com cheque - bloqueado 24 horas"},
        {QStringLiteral("X7"), "Pago com cheque - bloqueado 48 horas"},
        {QStringLiteral("X8"), "Pago com cheque - bloqueado 72 horas"},
        {QStringLiteral("X9"), "Pago com cheque - bloqueado 96 horas"},
        {QStringLiteral("XA"), "Pago com cheque - bloqueado 120 horas"},
        {QStringLiteral("XB"), "Pago com cheque - bloqueado 144 horas"},
    };
    return m;
}

// The numeric counterpart of Letras400. Meanings differ from the CNAB 240 list under the same
// number: 03 is an invalid occurrence code here and an invalid segment code there, so the texts
// cannot be shared.
const std::map<QString, const char*>& Numeros400()
{
    // Keys are strings with the leading zero because the groups list them that way: "01" is found,
    // "1" would not be. Acrescenta turns them into integers when a group takes them.
    static const std::map<QString, const char*> m = {
        {QStringLiteral("01"), "Código do banco inválido"},
        {QStringLiteral("02"), "Código do registro detalhe inválido"},
        {QStringLiteral("03"), "Código da ocorrência inválido"},
        {QStringLiteral("04"), "Código de ocorrência não permitida para a carteira"},
        {QStringLiteral("05"), "Código de ocorrência não numérico"},
        {QStringLiteral("07"), "Agência\\Conta\\dígito inválidos"},
        {QStringLiteral("08"), "Nosso número inválido"},
        {QStringLiteral("09"), "Nosso número duplicado"},
        {QStringLiteral("10"), "Carteira inválida"},
        {QStringLiteral("15"), "Agência\\Carteira\\Conta\\nosso número inválidos"},
        {QStringLiteral("16"), "Data de vencimento inválida"},
        {QStringLiteral("17"), "Data de vencimento anterior à data de emissão"},
        {QStringLiteral("18"), "Vencimento fora do prazo de operação"},
        {QStringLiteral("20"), "Valor do título inválido"},
        {QStringLiteral("21"), "Espécie do título inválida"},
        {QStringLiteral("22"), "Espécie não permitida para a carteira"},
        {QStringLiteral("24"), "Data de emissão inválida"},
        {QStringLiteral("28"), "Não implementado"},
        {QStringLiteral("29"), "Valor do desconto maior/igual ao valor do título"},
        {QStringLiteral("31"), "Concessão de desconto - já existe desconto anterior"},
        {QStringLiteral("33"), "Valor do abatimento inválido"},
        {QStringLiteral("34"), "Valor do abatimento maior/igual ao valor do título"},
        {QStringLiteral("36"), "Concessão de abatimento - já existe abatimento anterior"},
        {QStringLiteral("38"), "Prazo para protesto inválido"},
        {QStringLiteral("39"), "Pedido para protesto não permitido para o título"},
        {QStringLiteral("40"), "Título com ordem de protesto emitida"},
        {QStringLiteral("41"), "Pedido de cancelamento/sustação para título sem instrução de protesto"},
        {QStringLiteral("44"), "Agência beneficiária não prevista"},
        {QStringLiteral("45"), "Nome do pagador não informado"},
        {QStringLiteral("46"), "Tipo/número de inscrição do pagador inválidos"},
        {QStringLiteral("47"), "Endereço do pagador não informado"},
        {QStringLiteral("48"), "CEP irregular"},
        {QStringLiteral("49"), "Número de inscrição do pagador/avalista inválido"},
        {QStringLiteral("50"), "Pagador/avalista não informado"},
        {QStringLiteral("60"), "Movimento para título não cadastrado"},
        {QStringLiteral("63"), "Entrada para título já cadastrado"},
    };
    return m;
}

// Builds one CNAB 400 group from its own rows and from the codes it picks out of Letras400 and
// Numeros400. The converteNumero flag is not a parameter; callers that need it off change the
// returned group before they store it.
GrupoMotivos Grupo400(std::initializer_list<TZUZuTipoOcorrencia> tipos, bool estrito,
                      std::initializer_list<Rotulo> proprios, std::initializer_list<const char*> letras = {},
                      std::initializer_list<const char*> numeros = {})
{
    GrupoMotivos g;
    g.tipos = tipos;
    g.estrito = estrito;
    // The shared texts go in first because each later row replaces one with the same code. For
    // refused instructions A3, G4 and I9 are both listed and worded by the group itself, and it is
    // the group's wording that remains.
    AcrescentaDe(g, Sep400, Letras400(), letras);
    AcrescentaDe(g, Sep400, Numeros400(), numeros);
    Acrescenta(g, Sep400, proprios);  // the group's own wording wins
    return g;
}

// Reason groups of CNAB 400, built once like those of CNAB 240. Several kinds that Pares400 and
// ParesComuns can yield have no group, for example the plain write-off (code 09) and the title
// withdrawn from the notary (34); their reasons are described as "Motivos não identificados".
const std::vector<GrupoMotivos>& Grupos400()
{
    static const std::vector<GrupoMotivos> grupos = [] {
        std::vector<GrupoMotivos> v;
        // A group with the single code 00 gives a text for plain acceptance. The code is stored as
        // number 0, and LerRetorno400 passes the first reason on even when it is "00", so these
        // texts do reach the title.
        v.push_back(Grupo400({toRetornoAbatimentoCancelado}, true,
                             {{"00", "Ocorrência aceita, abatimento cancelado"}}));
        v.push_back(Grupo400({toRetornoAbatimentoConcedido}, true,
                             {{"00", "Ocorrência aceita, abatimento concedido"}}));
        v.push_back(Grupo400({toRetornoAlteracaoDadosRejeitados}, true, {}, {"C5", "C6", "C7"},
                             {"01", "05", "08", "15", "28", "29", "33", "34", "38", "39", "40", "60"}));
        v.push_back(Grupo400({toRetornoBaixadoInstAgencia}, true,
                             {{"00", "Ocorrência aceita, baixado cfe. instruções na agência"},
                              {"14", "Titulo protestado"}}));
        v.push_back(Grupo400({toRetornoBaixadoViaArquivo}, true,
                             {{"00", "Ocorrência aceita, baixado automaticamente via arquivo"}}));
        // Not strict, unlike most groups around it: an unknown letter code such as "Z9" gives "Z9
        // - Outros Motivos" here, where the refused-instruction group would raise a conversion
        // error.
        v.push_back(Grupo400({toRetornoBaixaRejeitada}, false,
                             {{"00", "Ocorrência aceita, baixa rejeitada"}, {"40", "Título com ordem de protesto emitida"}},
                             {"A1", "C5", "C6", "C7"}, {"07", "08", "10", "15", "60"}));
        v.push_back(Grupo400({toRetornoDebitoTarifas}, true,
                             {{"A9", "Tarifa de manutenção de título vencido"},
                              {"B1", "Tarifa de baixa da carteira"},
                              {"B2", "Não implementado"},
                              {"B3", "Tarifa de registro de entrada do título"},
                              {"E1", "Não implementado"},
                              {"F5", "Tarifa de entrada na rede SICREDI"},
                              {"03", "Tarifa de sustação"},
                              {"04", "Tarifa de protesto"},
                              {"08", "Tarifa de custas de protesto"}}));
        GrupoMotivos cartorio = Grupo400({toRetornoEntradaEmCartorio}, false, {}, {"G2", "G3", "G4", "G6", "G7"});
        // Has to be set before push_back, which stores a copy. With it off, the five letter codes
        // of this group are the ones recognized, and a reason such as "00" becomes "00 - Outros
        // Motivos" without an attempt to convert it.
        cartorio.converteNumero = false;
        v.push_back(cartorio);
        v.push_back(Grupo400({toRetornoEntradaRejeitaCEPIrregular}, true, {{"48", "CEP irregular"}}));
        // A3, G4 and I9 appear both in the group's own rows and in the letter list. That is
        // harmless, because Grupo400 adds its own rows last, but removing one of those rows would
        // bring back the shared text of Letras400.
        v.push_back(Grupo400({toRetornoInstrucaoRejeitada}, true,
                             {{"A3", "Cooperativa/agência depositária divergente: atualiza o cadastro de praças da "
                                     "Coop./agência beneficiária"},
                              {"G4", "Título aceito: Falta título (cooperativa/ag. beneficiária deverá enviá-lo)"},
                              {"I9", "Não previsto no manual"}},
                             {"A1", "A2", "A4", "A5", "A6", "B4", "B5", "B6", "B7", "B8", "B9", "C4", "C5",
                              "C6", "C7", "D2", "F3", "F7", "F8", "F9", "G1", "G5", "G8", "G9", "H1", "L3",
                              "L4", "J8", "I9", "K9", "A3", "C8", "C9", "J3", "D1", "K1", "G4"},
                             {"01", "02", "03", "04", "05", "07", "08", "10", "15", "16", "17", "21", "22", "24",
                              "29", "31", "33", "34", "36", "38", "39", "40", "41", "45", "46", "47", "60"}));
        // Besides 00 for a normal settlement, the codes tell how the payment arrived, by cheque,
        // by clearing or through a correspondent bank. No number from Numeros400 is listed, so a
        // reason such as 08 gets the general text.
        v.push_back(Grupo400({toRetornoLiquidado}, true, {{"00", "Ocorrência aceita, liquidação normal"}},
                             {"A8", "C7", "H5", "H6", "H8", "X1", "X2", "X3", "X4", "X5", "X0", "X6", "X7", "X8",
                              "X9", "XA", "XB", "C6"}));
        v.push_back(Grupo400({toRetornoLiquidadoAposBaixaOuNaoRegistro}, true,
                             {{"00", "Ocorrência aceita, liquidação após baixa"}},
                             {"A8", "C6", "H5", "H6", "H8", "C7"}));
        v.push_back(Grupo400({toRetornoLiquidadoEmCartorio}, true,
                             {{"00", "Ocorrência aceita, liquidação em cartório"}}));
        GrupoMotivos sacado =
            Grupo400({toRetornoOcorrenciasDoSacado}, false, {{"M2", "Não reconhecimento da dívida pelo sacado"}});
        sacado.converteNumero = false;
        v.push_back(sacado);
        // The codes are single letters and must match exactly, so "A" is found and "A " is not.
        // LerRetorno400 handles occurrence 19 itself and writes "A - Aceito", whereas a lookup
        // through this group gives "A-Aceito".
        GrupoMotivos protesto = Grupo400({toRetornoRecebimentoInstrucaoProtestar}, false,
                                         {{"A", "Aceito"}, {"D", "Desprezado"}});
        protesto.converteNumero = false;
        v.push_back(protesto);
        v.push_back(Grupo400({toRetornoRecebimentoInstrucaoSustarProtesto}, true,
                             {{"00", "Ocorrência aceita, sustação de protesto"}}));
        v.push_back(Grupo400({toRetornoRegistroConfirmado}, true, {{"00", "Ocorrência aceita, entrada confirmada"}}));
        // Refused entries have no row for 00, so a zero reason reads "00 - Outros Motivos". The
        // group is strict: a letter code outside this list raises a conversion error, so a new
        // code of the bank must be added here and, for its text, in Letras400.
        v.push_back(Grupo400({toRetornoRegistroRecusado}, true, {},
                             {"A1", "A2", "A3", "B4", "B5", "B6", "B7", "B8", "B9", "C5", "C6", "D5", "D7", "F6",
                              "H7", "H9", "I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "I9", "J1", "J2", "J3",
                              "J4", "J5", "J6", "J7", "J8", "J9", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8",
                              "K9", "L1", "L2", "L3", "L4", "C4", "C7", "C8", "C9"},
                             {"02", "03", "04", "05", "08", "09", "10", "16", "18", "20", "21", "22", "24", "38",
                              "44", "45", "46", "47", "48", "49", "50", "63"}));
        v.push_back(Grupo400({toRetornoVencimentoAlterado}, true,
                             {{"00", "Ocorrência aceita, vencimento alterado"}}));
        return v;
    }();
    return grupos;
}

// Searches in table order and returns a pointer into the static vector, which the caller must not
// delete. A null result means that the kind has no reason table in this layout, and the caller has
// to test for it.
const GrupoMotivos* GrupoDoTipo(const std::vector<GrupoMotivos>& grupos, TZUZuTipoOcorrencia tipo)
{
    for (const GrupoMotivos& g : grupos)
        for (TZUZuTipoOcorrencia t : g.tipos)
            if (t == tipo)
                return &g;
    return nullptr;
}

// The code right-aligned and zero-filled to two characters, a longer one cut to its first two.
QString CodigoEmDois(const QString& codigo)
{
    return PadLeft(codigo, 2, QLatin1Char('0'));
}

// The bank's kind-of-document letter of the CNAB 400 detail.
QString LetraEspecie(const QString& especie)
{
    static const std::map<QString, QString> letras = {
        {QStringLiteral("DMI"), QStringLiteral("A")}, {QStringLiteral("DR"), QStringLiteral("B")},
        {QStringLiteral("NP"), QStringLiteral("C")},  {QStringLiteral("NR"), QStringLiteral("D")},
        {QStringLiteral("NS"), QStringLiteral("E")},  {QStringLiteral("RC"), QStringLiteral("G")},
        {QStringLiteral("LC"), QStringLiteral("H")},  {QStringLiteral("ND"), QStringLiteral("I")},
        {QStringLiteral("DSI"), QStringLiteral("J")}, {QStringLiteral("OS"), QStringLiteral("K")}};
    const auto it = letras.find(especie);
    // A kind outside the table is sent as "A", the letter of DMI. The way back is therefore not
    // exact: "DM" goes out as "A" and EspecieDaLetra reads that as "DMI".
    return it != letras.end() ? it->second : QStringLiteral("A");
}

// The kind of document of a CNAB 400 return letter; empty for a letter the bank does not use.
QString EspecieDaLetra(const QString& letra)
{
    // Reverse of the table in LetraEspecie, and the two must change together. The last row has an
    // empty key, so a blank column, once trimmed, reads as "OS". The letter F is in neither table
    // and gives an empty result, which makes LerRetorno400 leave the title's kind alone.
    static const std::map<QString, QString> especies = {
        {QStringLiteral("A"), QStringLiteral("DMI")}, {QStringLiteral("B"), QStringLiteral("DR")},
        {QStringLiteral("C"), QStringLiteral("NP")},  {QStringLiteral("D"), QStringLiteral("NR")},
        {QStringLiteral("E"), QStringLiteral("NS")},  {QStringLiteral("G"), QStringLiteral("RC")},
        {QStringLiteral("H"), QStringLiteral("LC")},  {QStringLiteral("I"), QStringLiteral("ND")},
        {QStringLiteral("J"), QStringLiteral("DSI")}, {QStringLiteral("K"), QStringLiteral("OS")},
        {QString(), QStringLiteral("OS")}};
    const auto it = especies.find(letra);
    return it != especies.end() ? it->second : QString();
}

// A title can move the printing to the bank but not away from it: with a payee that prints its own
// slips, CarteiraEnvio equal to tceBanco still gives true, and with another payee setting the
// title's value is not looked at. Columns 72 and 74 of the CNAB 400 detail depend on the result.
bool BancoEmite(TZUZuCedente* c, TZUZuTitulo* t)
{
    return c->ResponEmissao != tbCliEmite || t->CarteiraEnvio == tceBanco;
}

// "A" (registered) when the payee's modality reads as 1 (or is not a number), else "C".
QString TipoCobranca400(TZUZuCedente* c)
{
    // This letter decides more than column 2: GerarRegistroTransacao400 lays out several column
    // ranges of the detail differently for "A" and "C". Modality "3" gives "C"; a blank one falls
    // back to 1 and gives "A".
    return StrToIntDef(c->Modalidade, 1) == 1 ? QStringLiteral("A") : QStringLiteral("C");
}

// Empty parts keep their comma: a street without a number gives "Rua X,,Centro". The position of a
// part therefore still tells what it is.
QString Juntar(std::initializer_list<QString> partes)
{
    return QStringList(partes).join(QLatin1Char(','));
}

// Whatever is not a natural person counts as a company here. The payer and guarantor in segment Q
// go through TipoPessoa instead, which has a third code, "9", for other kinds.
QString TipoInscricao240(TZUZuPessoa p)
{
    return p == pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace ZUZuBancoSicrediArq


TZUZuBancoSicredi::TZUZuBancoSicredi(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // The bank code is used in both directions: it starts the segment R and batch trailer records,
    // and the return readers compare the file's header with it.
    fpNumero = 748;
    fpDigito = 10;
    fpNome = QStringLiteral("Sicredi");
    // Width of the number outside of a return reading. Both readers change this member while they
    // work and hold a GuardaTamanhoNossoNumero for it, so code that runs in between sees 9 or 20
    // and not 8.
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 5;
    fpTamanhoCarteira = 1;
    // Matches the rule in GerarRegistroTransacao400, which replaces an interest code other than
    // "A" or "B" by "A" before writing it.
    fpCodigosMoraAceitos = QStringLiteral("AB");
    // Generation codes that may be taken over from a return file. The digit 1 is left out, so a
    // number such as 241000037 does not change the title's generation code when
    // LerNossoNumeroRetorno reads it.
    fpCodigosGeracaoAceitos = QStringLiteral("23456789");
}

// ---------------------------------------------------------------------------
// Nosso número, printed fields and bar code

QString TZUZuBancoSicredi::AnoDocumento(TZUZuTitulo* t)
{
    // An unset date is day zero of the date encoding, as everywhere in the slips.
    const QDate& d = t->DataDocumento.isValid() ? t->DataDocumento : DateZero();
    // Two digits, so a document dated in 2024 gives "24". The year is part of the bank's number
    // and of its check digit: changing DataDocumento after a slip was issued produces a different
    // number for the same title.
    return d.toString(QStringLiteral("yy"));
}

// Check digit, printed number, bar code and records all obtain the sequence through this method,
// so a number that is too long is refused in the same way wherever it is used. Cutting NossoNumero
// directly in one of those places would bypass that.
QString TZUZuBancoSicredi::SequenciaNossoNumero(TZUZuTitulo* t) const
{
    // The bank's number holds five digits of the sequence: a longer one would be sent as
    // another title's number, so it is refused rather than cut.
    return UltimosSemPerda(t->NossoNumero(), 5, QStringLiteral("O nosso número"), fpNome);
}

// Works on agency, two-digit agency digit, five-digit payee code, year, generation code and
// sequence. With agency 0165, digit 2, payee 623, year 24, generation 2 and sequence 00003 the
// base is 0165020062324200003, nineteen digits. A change in the payee's data therefore changes the
// check digit of its titles too.
QString TZUZuBancoSicredi::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // The calculator is a member shared with MontarCodigoBarras, so its settings are put back to
    // the standard ones before every calculation. MultiplicadorAtual is set after CalculoPadrao,
    // which could otherwise overwrite it.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorAtual = 0;
    fpModulo.Documento = c->Agencia() + ZeroFill(c->AgenciaDigito, 2) + ZeroFill(c->CodigoCedente, 5)
        + AnoDocumento(t) + t->CodigoGeracao() + SequenciaNossoNumero(t);
    fpModulo.Calcular();
    // The digit has one column in the nine-digit number, so a result of 10 or more is written as
    // "0".
    return fpModulo.DigitoFinal < 10 ? QString::number(fpModulo.DigitoFinal) : QStringLiteral("0");
}

// The nine digits that go into the records and the bar code: two for the year, one for the
// generation code, five for the sequence and one check digit. LerNossoNumeroRetorno relies on
// exactly these positions, so a change of order or width must be made in both.
QString TZUZuBancoSicredi::DigitosNossoNumero(TZUZuTitulo* t)
{
    return AnoDocumento(t) + t->CodigoGeracao() + SequenciaNossoNumero(t) + CalcularDigitoVerificador(t);
}

// Takes apart what DigitosNossoNumero builds: 242000037 is year 24, generation 2, sequence 00003
// and check digit 7. Year and check digit are dropped. The method leaves fpTamanhoMaximoNossoNum
// changed, so the caller must hold a GuardaTamanhoNossoNumero and pass the bank's own width, which
// it saved beforehand.
void TZUZuBancoSicredi::LerNossoNumeroRetorno(TZUZuTitulo* t, const QString& campo, int tamanhoDoBanco)
{
    const QString texto = campo.trimmed();
    const QString digitos = OnlyNumber(texto);
    // Nine characters are not enough: they must all be digits. "24/200003" has nine characters as
    // well, but goes to the other branch and is stored as written, since the fixed positions would
    // cut it in the wrong places.
    if (texto.size() == 9 && digitos == texto) {
        // In both branches the width is set before the number is handed to the title, and it is
        // set again for each title because the previous one may have taken the other branch.
        fpTamanhoMaximoNossoNum = tamanhoDoBanco;
        t->setNossoNumero(digitos.mid(3, 5));
        const QString geracao = digitos.mid(2, 1);
        // A digit outside the accepted set leaves the title's generation code as it was; the
        // sequence is still taken over.
        if (CodigosGeracaoAceitos().contains(geracao))
            t->setCodigoGeracao(geracao);
    } else {
        fpTamanhoMaximoNossoNum = 9;  // the width of the file's field
        t->setNossoNumero(texto);
    }
}

// The printed form of the digits built by DigitosNossoNumero: 242000037 becomes 24/200003-7. Both
// call the same helpers, so slip and file show the same number.
QString TZUZuBancoSicredi::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return AnoDocumento(t) + QLatin1Char('/') + t->CodigoGeracao() + SequenciaNossoNumero(t) + QLatin1Char('-')
        + CalcularDigitoVerificador(t);
}

// Gives agency, agency digit and payee code as 0165.02.00623, the same three parts with which the
// check digit base begins. The title is not needed, hence the unnamed parameter.
QString TZUZuBancoSicredi::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('.') + ZeroFill(c->AgenciaDigito, 2) + QLatin1Char('.')
        + ZeroFill(c->CodigoCedente, 5);
}

QString TZUZuBancoSicredi::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // Values are padded but never cut: one that does not fit makes a code of the wrong
    // length, which the bar-code check refuses, instead of a slip for another account.
    const QString modalidade = c->Modalidade.trimmed();
    // Twenty-four digits before the check digit: modality, a fixed 1, the nine-digit number,
    // agency (4), agency digit (2), payee code (5) and "10". For example 1, 1, 242000037, 0165,
    // 02, 00623 and 10. The digit added below brings the field to 25. A blank modality counts as
    // 1, as in TipoCobranca400.
    QString livre = (modalidade.isEmpty() ? QStringLiteral("1") : modalidade.left(1)) + QLatin1Char('1')
        + DigitosNossoNumero(t) + OnlyNumber(c->Agencia()).rightJustified(4, QLatin1Char('0'))
        + c->AgenciaDigito.trimmed().rightJustified(2, QLatin1Char('0'))
        + OnlyNumber(c->CodigoCedente).rightJustified(5, QLatin1Char('0')) + QStringLiteral("10");
    // The free field must be complete before the calculator is prepared: DigitosNossoNumero,
    // called while the field is built, runs the check digit of the title's number through the same
    // fpModulo and would overwrite these settings.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorAtual = 0;
    fpModulo.Documento = livre;
    fpModulo.Calcular();
    livre += QString::number(fpModulo.DigitoFinal);
    return CodigoBarrasComDigito(this, QStringLiteral("748"), t, livre, fpNome);
}

QString TZUZuBancoSicredi::TipoDescontoToString(TZUZuTipoDesconto AValue)
{
    // The letters apply to CNAB 400 alone; the segments of CNAB 240 call this same method and get
    // the codes of the base class. LayoutRemessa must therefore be set before records are written.
    if (ZUZuBoleto()->LayoutRemessa != c400)
        return TZUZuBancoClass::TipoDescontoToString(AValue);
    // "B" stands for the three percentage kinds and "A" for whatever else comes in, including a
    // title without a discount, so the column is filled in either case.
    switch (AValue) {
    case tdPercentualAteDataInformada:
    case tdPercentualSobreValorNominalDiaCorrido:
    case tdPercentualSobreValorNominalDiaUtil: return QStringLiteral("B");
    default: return QStringLiteral("A");
    }
}

// ---------------------------------------------------------------------------
// Remittance file name: at most ten files per payee and day.

QString TZUZuBancoSicredi::CalcularNomeArquivoRemessa()
{
    TZUZuBoleto* b = ZUZuBoleto();
    // A name set by the user is taken as it is, without a look at the disk, so an existing file
    // does not lead to another name here.
    if (!b->NomeArqRemessa.isEmpty())
        return b->DirArqRemessa + QLatin1Char('/') + b->NomeArqRemessa;
    const QDate hoje = Clock::Today();
    // One character per month, taken at month minus one: March gives "3", October "O", November
    // "N" and December "D". This keeps the name short: payee 00623 on 7 October starts as
    // 00623O07.
    static const char meses[] = "123456789OND";
    const QString base = b->DirArqRemessa + QLatin1Char('/') + Cedente()->CodigoCedente.left(5)
        + QLatin1Char(meses[hoje.month() - 1]) + ZeroFill(hoje.day(), 2);
    QStringList candidatos{base + QStringLiteral(".crm")};
    // The first file of a day ends in .crm, the next ones in .rm2 to .rm9 and the tenth in .rm0,
    // because a single digit is left for the number.
    for (int n = 2; n <= 9; ++n)
        candidatos.append(base + QStringLiteral(".rm") + QString::number(n));
    candidatos.append(base + QStringLiteral(".rm0"));
    // The first name without a file in the folder is returned, and nothing is reserved: two calls
    // without a file being written in between give the same name, and moving a file away makes its
    // name available again.
    for (const QString& nome : std::as_const(candidatos))
        if (!QFileInfo::exists(nome))
            return nome;
    // Must not return to this method, since no value follows it. It is reached when the ten names
    // of the day are all taken.
    RaiseBoleto(QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
}

// ---------------------------------------------------------------------------
// Remittance occurrence codes

QString TZUZuBancoSicredi::CodigoRemessa(TZUZuTipoOcorrencia tipo)
{
    // Kinds without a case come out as "01", the code of a new entry. GerarRegistroTransacao400
    // therefore passes code and title together to RecusarOcorrenciaSemCodigo before it uses the
    // code, so that another command does not go out as a registration.
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Reverse of CodigoRemessa, with the same eight codes; a new command needs a case in both. An
// unknown number reads as a registration.
TZUZuTipoOcorrencia TZUZuBancoSicredi::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return toRemessaCancelarInstrucaoProtesto;
    case 31: return toRemessaOutrasOcorrencias;
    default: return toRemessaRegistrar;
    }
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoSicredi::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // Fields are given as first column, counted from 1, and width, and they follow one another
    // without gaps up to column 400. Widening one means moving those after it. The sequence is
    // fixed at 000001 because the header is the first record, while later records take theirs from
    // the list's size.
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 5, c->CodigoCedente).number(32, 14, OnlyNumber(c->CNPJCPF())).blanks(46, 31)
        .literal(77, QStringLiteral("748")).text(80, 15, QStringLiteral("SICREDI"))
        .date(95, 8, Clock::Today(), QStringLiteral("yyyyMMdd")).blanks(103, 8).number(111, 7, NumeroRemessa)
        .blanks(118, 273).literal(391, QStringLiteral("2.00")).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBancoSicredi::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The checks, and the number further down that may also be refused, come before the first
    // AdicionarRegistro of this title. A title refused by them leaves no half-written group of
    // records in ARemessa.
    ExigirMultaPercentual(t, 400, fpNome);
    using namespace ZUZuBancoSicrediArq;
    const QString ocorrencia = CodigoRemessa(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(ocorrencia, t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const QString tipo = TipoCobranca400(c);
    const bool registrada = tipo == QLatin1String("A");
    const bool bancoEmite = BancoEmite(c, t);
    const QString nosso = DigitosNossoNumero(t);
    // The letter is the bank's code for the kind of document; the title keeps its own kind.
    const QString especie = LetraEspecie(t->EspecieDoc);
    // This changes the title itself and not just the record: a title with a blank or other
    // interest code keeps "A" after the remittance was generated.
    if (t->CodigoMora() != QLatin1String("A") && t->CodigoMora() != QLatin1String("B"))
        t->setCodigoMora(QStringLiteral("A"));

    // Instalment numbers need both the booklet print type and an instalment of at least 1;
    // otherwise the four columns are blank. Instalment 3 of 12 gives "03" and "12". Column 4 looks
    // at the print type alone.
    const bool carne = t->TipoImpressao == tipCarne && t->Parcela() >= 1;
    const QString parcela = carne ? ZeroFill(t->Parcela(), 2) : QStringLiteral("  ");
    const QString parcelas = carne ? ZeroFill(t->TotalParcelas(), 2) : QStringLiteral("  ");

    const QDate& venc = t->Vencimento();
    // Protest is requested from three days after the due date on. Due on the 10th with protest on
    // the 12th gives 2 days, so no protest and 0 days are sent; with the 13th it is instruction 06
    // and 03 days. Both dates must be valid. CNAB 240 has no such minimum.
    const bool protesto = t->DataProtesto().isValid() && venc.isValid() && venc.daysTo(t->DataProtesto()) >= 3;
    const int diasProtesto = protesto ? int(venc.daysTo(t->DataProtesto())) : 0;
    const TZUZuSacado& s = t->Sacado;
    const QString documentoSacado = OnlyNumber(s.CNPJCPF);

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("1")).literal(2, tipo).text(3, 1, registrada ? QStringLiteral("A") : QString())
        .text(4, 1, t->TipoImpressao == tipCarne ? QStringLiteral("B") : QStringLiteral("A")).blanks(5, 12)
        .literal(17, QStringLiteral("A")).text(18, 1, TipoDescontoToString(TipoDoDesconto(t)))
        .text(19, 1, t->CodigoMora().trimmed()).blanks(20, 28).number(48, 9, nosso);
    // Registered and unregistered titles use these columns differently, but both branches must end
    // at column 71, because the next field starts at 72. The same holds for the other pairs of
    // branches in this record.
    if (registrada)
        d.blanks(57, 6).date(63, 8, Clock::Today(), QStringLiteral("yyyyMMdd")).blanks(71, 1);
    else
        d.blanks(57, 1).literal(58, QStringLiteral("B")).blanks(59, 13);
    d.text(72, 1, bancoEmite ? QStringLiteral("S") : QStringLiteral("N"));
    if (registrada)
        d.blanks(73, 1).text(74, 1, bancoEmite ? QStringLiteral("A") : QStringLiteral("B"));
    else
        d.blanks(73, 2);
    // Amounts are sent as whole cents and the fine as hundredths of a percent, without a decimal
    // mark: 1234.50 becomes 123450 in thirteen columns and 2% becomes 200 in four. This is why the
    // fine had to be a percentage, checked at the top of the method.
    d.text(75, 2, parcela).text(77, 2, parcelas).blanks(79, 4).number(83, 10, Centavos(t->ValorDescontoAntDia))
        .number(93, 4, Centesimos(t->PercentualMulta)).blanks(97, 12).literal(109, ocorrencia)
        .text(111, 10, t->NumeroDocumento).date(121, 6, venc, QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).blanks(140, 9).literal(149, especie)
        .text(150, 1, !registrada ? QString() : t->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"));
    // Unregistered titles leave the instruction and its days blank, even if the title has a
    // protest date.
    if (registrada)
        d.literal(157, protesto ? QStringLiteral("06") : QStringLiteral("00")).number(159, 2, diasProtesto);
    else
        d.blanks(157, 4);
    // A discount date before the year 2000 is treated as unset. The discount amount is written
    // regardless of the date.
    d.number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate(),
              QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto));
    // The rebate has its own columns, 206 to 218, for registered titles. For the others the whole
    // range is zero and the title's rebate is not sent.
    if (registrada)
        d.zeros(193, 13).number(206, 13, Centavos(t->ValorAbatimento));
    else
        d.zeros(193, 26);
    // The kind of payer follows from the length of the document and not from Sacado.Pessoa: up to
    // eleven digits, as in a CPF, gives "1", and the fourteen of a CNPJ give "2". An empty
    // document also gives "1".
    d.text(219, 1, documentoSacado.size() <= 11 ? QStringLiteral("1") : QStringLiteral("2"))
        .text(220, 1, registrada ? QStringLiteral("0") : QString()).number(221, 14, documentoSacado)
        .text(235, 40, RemoveAccents(s.NomeSacado));
    // City and state share the forty address columns for registered titles, because columns 335
    // onwards then hold the guarantor. For unregistered titles those columns hold city and state,
    // so the address leaves them out.
    if (registrada)
        d.text(275, 40, RemoveAccents(Juntar({s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF})));
    else
        d.text(275, 40, RemoveAccents(Juntar({s.Logradouro, s.Numero, s.Bairro})));
    d.zeros(315, 5).zeros(320, 6).blanks(326, 1).text(327, 8, OnlyNumber(s.CEP));
    if (registrada)
        d.zeros(335, 5).text(340, 14, OnlyNumber(s.SacadoAvalista.CNPJCPF)).text(354, 41, RemoveAccents(s.Avalista()));
    else
        d.text(335, 25, RemoveAccents(s.Cidade)).text(360, 2, s.UF).zeros(362, 5).blanks(367, 28);
    // The list holds the records written so far, so its size plus one is the number of the one
    // being built: after the header the first title gets 2. The number must be taken before
    // AdicionarRegistro is called, here and in the records below.
    d.number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());

    // Up to eight lines of information, four to a record.
    const QStringList& info = t->Informativo;
    for (int inicio = 0; inicio < 8 && inicio < info.size(); inicio += 4) {
        auto linha = [&info](int n) { return n < info.size() ? info[n] : QString(); };
        FixedRecord m = RegistroCnab(400, QStringLiteral("Mensagem 5E"));
        m.literal(1, QStringLiteral("5E")).number(3, 5, c->CodigoCedente);
        // Columns 8 to 17 refer back to the title: by its document number when registered, by the
        // bank's number otherwise.
        if (registrada)
            m.text(8, 10, t->NumeroDocumento);
        else
            m.number(8, 10, nosso);
        m.blanks(18, 1).literal(19, inicio == 0 ? tipo : QStringLiteral("A"));
        // Each line takes 82 columns, two for its number and eighty for its text, so the four
        // start at 20, 102, 184 and 266 and end at 347. The number counts across both records: the
        // second one carries 05 to 08.
        for (int k = 0; k < 4; ++k)
            m.literal(20 + 82 * k, ZeroFill(inicio + k + 1, 2)).text(22 + 82 * k, 80, linha(inicio + k));
        m.blanks(348, 47).number(395, 6, int(ARemessa.size()) + 1);
        AdicionarRegistro(ARemessa, m.toString());
    }

    const TZUZuSacadoAvalista& a = s.SacadoAvalista;
    // The separate guarantor record needs name, document, street, postal code, state and city.
    // House number, district and complement may be missing. With one of the required fields blank
    // the record is left out, and a registered title then names the guarantor in its detail alone.
    const bool avalistaCompleto = !a.NomeAvalista.trimmed().isEmpty() && !a.CNPJCPF.trimmed().isEmpty()
        && !a.Logradouro.trimmed().isEmpty() && !a.CEP.trimmed().isEmpty() && !a.UF.trimmed().isEmpty()
        && !a.Cidade.trimmed().isEmpty();
    if (avalistaCompleto) {
        FixedRecord g = RegistroCnab(400, QStringLiteral("Sacador avalista"));
        // Right-aligns the nine-digit number in fifteen columns, unlike the detail, where it has
        // nine columns of its own.
        g.literal(1, QStringLiteral("6")).textRight(2, 15, nosso).text(17, 10, t->NumeroDocumento).zeros(27, 5)
            .number(32, 14, OnlyNumber(a.CNPJCPF)).text(46, 41, RemoveAccents(a.NomeAvalista))
            .text(87, 45, RemoveAccents(Juntar({a.Logradouro, a.Numero, a.Bairro, a.Complemento})))
            .text(132, 20, RemoveAccents(a.Cidade)).text(152, 8, OnlyNumber(a.CEP)).text(160, 2, a.UF).blanks(162, 233)
            .number(395, 6, int(ARemessa.size()) + 1);
        AdicionarRegistro(ARemessa, g.toString());
    }
}

void TZUZuBancoSicredi::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // Must be generated last: its number is the size of the list plus one, which counts message
    // and guarantor records as well as titles. The record holds no totals.
    FixedRecord t = RegistroCnab(400, QStringLiteral("Trailer"));
    t.literal(1, QStringLiteral("91748")).number(6, 5, Cedente()->CodigoCedente).blanks(11, 384)
        .number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, t.toString());
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoSicredi::GerarRegistroHeader240(int NumeroRemessa)
{
    using namespace ZUZuBancoSicrediArq;
    // Returns file header and batch header as one string of two lines, and so as one item of the
    // remittance list. GerarRegistroTrailler240 counts on this when it derives the number of
    // records.
    TZUZuCedente* c = Cedente();
    const QString insc = TipoInscricao240(c->TipoInscricao());
    // Read once, so that date and time in the file header and the date in the batch header agree
    // even if the file is generated around midnight.
    const QDateTime agora = Clock::Now();

    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.literal(1, QStringLiteral("74800000")).blanks(9, 9).literal(18, insc).number(19, 14, OnlyNumber(c->CNPJCPF()))
        .blanks(33, 20).number(53, 5, OnlyNumber(c->Agencia())).blanks(58, 1).number(59, 12, OnlyNumber(c->Conta()))
        .text(71, 1, Primeiro(c->ContaDigito, u'0')).blanks(72, 1).text(73, 30, c->Nome)
        .text(103, 30, QStringLiteral("SICREDI")).blanks(133, 10).literal(143, QStringLiteral("1"))
        .date(144, 8, agora.date(), QStringLiteral("ddMMyyyy")).text(152, 6, agora.time().toString(QStringLiteral("HHmmss")))
        .number(158, 6, NumeroRemessa).literal(164, QStringLiteral("081")).literal(167, QStringLiteral("01600"))
        .blanks(172, 20).blanks(192, 20).blanks(212, 29);

    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    // The inscription has fifteen columns here and fourteen in the file header, so the positions
    // after it differ between the two and cannot be copied from one to the other.
    l.literal(1, QStringLiteral("748")).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2).literal(14, QStringLiteral("040"))
        .blanks(17, 1).literal(18, insc).number(19, 15, OnlyNumber(c->CNPJCPF())).blanks(34, 20)
        .number(54, 5, OnlyNumber(c->Agencia())).blanks(59, 1).number(60, 12, OnlyNumber(c->Conta()))
        .text(72, 1, c->ContaDigito).blanks(73, 1).text(74, 30, c->Nome).blanks(104, 40).blanks(144, 40)
        .number(184, 8, NumeroRemessa).date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).zeros(200, 8)
        .blanks(208, 33);
    return TextoRemessa(a.toString() + CRLF + l.toString());
}

// Writes segments P, Q and R as one string and so as one list item. The refusal of other commands
// comes first, before a part of the title is built.
QString TZUZuBancoSicredi::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    // The bank's CNAB 240 file registers titles only: sending another command as an
    // entry would register the title again instead of, say, writing it off.
    if (t->OcorrenciaOriginal.Tipo != toRemessaRegistrar)
        RaiseBoleto(QStringLiteral("O título %1 tem a ocorrência \"%2\": o arquivo CNAB 240 do Sicredi envia apenas "
                                   "entrada de títulos (registro). Use o CNAB 400 para as demais instruções.")
                        .arg(t->NumeroDocumento.trimmed(), TipoOcorrenciaDescricaoPadrao(t->OcorrenciaOriginal.Tipo)));

    TZUZuCedente* c = Cedente();
    // Position of the title in the boleto's list, from which the segments get their numbers: title
    // 0 has 1, 2 and 3, title 1 has 4, 5 and 6. The numbers run without gaps when the titles are
    // written in list order and none is left out.
    const int i = IndiceTitulo(ZUZuBoleto(), t);

    QString emissao;
    // Two digits for columns 61 and 62. There is no default case, so a new value of ResponEmissao
    // needs its own; without one the text stays empty and those columns are not filled.
    switch (c->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("22"); break;
    case tbBancoEmite: emissao = QStringLiteral("11"); break;
    case tbBancoReemite: emissao = QStringLiteral("41"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    }
    // A protest date one day after the due date is enough here, whereas the CNAB 400 detail asks
    // for three days. Without protest, column 221 gets "3" and the days are 0.
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento();
    // Compared in whole cents, the unit in which the amount is written, so an amount that comes to
    // zero cents does not get a date. With a discount the record carries the due date as its
    // limit.
    const bool desconto = Centavos(t->ValorDesconto) != 0;

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    // The nine-digit number is filled with zeros on the right to twenty columns, so it begins at
    // column 38 and LerRetorno240 can read nine columns from there. Daily interest has code "1"
    // when its amount is not zero and "3" otherwise.
    p.literal(1, QStringLiteral("74800013")).number(9, 5, 3 * i + 1).literal(14, QStringLiteral("P")).blanks(15, 1)
        .literal(16, QStringLiteral("01")).number(18, 5, OnlyNumber(c->Agencia())).blanks(23, 1)
        .number(24, 12, OnlyNumber(c->Conta())).text(36, 1, c->ContaDigito).blanks(37, 1)
        .text(38, 20, PadRight(DigitosNossoNumero(t), 20, QLatin1Char('0'))).literal(58, QStringLiteral("1"))
        .literal(59, QStringLiteral("1")).literal(60, QStringLiteral("2")).literal(61, emissao)
        .text(63, 15, t->NumeroDocumento).date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).zeros(101, 5).blanks(106, 1)
        .literal(107, t->EspecieDoc == QLatin1String("DM") || t->EspecieDoc == QLatin1String("DMI") ? QStringLiteral("03")
                                                                                                    : QStringLiteral("99"))
        .text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy"))
        .text(118, 1, Centavos(t->ValorMoraJuros) != 0 ? QStringLiteral("1") : QStringLiteral("3")).zeros(119, 8)
        .number(127, 15, Centavos(t->ValorMoraJuros)).text(142, 1, TipoDescontoToString(TipoDoDesconto(t)))
        .date(143, 8, desconto ? t->Vencimento() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, Centavos(t->ValorDesconto)).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, t->NumeroDocumento)
        .text(221, 1, protesto ? QStringLiteral("1") : QStringLiteral("3"))
        .number(222, 2, protesto ? int(t->Vencimento().daysTo(t->DataProtesto())) : 0).literal(224, QStringLiteral("1"))
        .literal(225, QStringLiteral("060")).literal(228, QStringLiteral("09")).zeros(230, 10).blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    // Filled to eight digits before it is split into five and three columns. Without that, 1310100
    // would lose its leading zero and split as 13101 and 00 and not as 01310 and 100.
    const QString cep = ZeroFill(OnlyNumber(s.CEP), 8);
    QString endereco = s.Logradouro;
    if (!s.Numero.isEmpty())
        endereco += QStringLiteral(", ") + s.Numero;
    const TZUZuSacadoAvalista& a = s.SacadoAvalista;
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.literal(1, QStringLiteral("748")).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 2).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, QStringLiteral("01"))
        .literal(18, TipoPessoa(s.Pessoa, "1", "2", "9")).number(19, 15, OnlyNumber(s.CNPJCPF))
        .text(34, 40, RemoveAccents(s.NomeSacado)).text(74, 40, endereco.trimmed())
        .text(114, 15, RemoveAccents(s.Bairro)).text(129, 5, cep.left(5)).text(134, 3, cep.mid(5, 3))
        .text(137, 15, RemoveAccents(s.Cidade)).textRight(152, 2, s.UF)
        .literal(154, TipoPessoa(a.Pessoa, "1", "2", "9")).text(155, 15, PadRight(a.CNPJCPF, 15, QLatin1Char('0')))
        .text(170, 40, RemoveAccents(a.NomeAvalista)).zeros(210, 3).blanks(213, 20).blanks(233, 8);

    // The fine's code is "0" without a fine, "1" for a fixed amount and "2" for a percentage.
    // MultaValorFixo changes the meaning of PercentualMulta and not where it is read from: in both
    // cases that field is sent in hundredths, and it must be above zero to count.
    const bool multa = t->PercentualMulta > 0;
    const bool desconto2 = Centavos(t->ValorDesconto2) != 0;
    // The segment has room for two messages. Missing ones are sent as blanks, and those after the
    // second are not sent.
    auto mensagem = [t](int n) { return n < t->Mensagem.size() ? t->Mensagem[n] : QString(); };
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 3).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, QStringLiteral("01"))
        .text(18, 1, TipoDescontoToString(t->TipoDesconto2))
        .date(19, 8, desconto2 ? t->Vencimento() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(27, 15, Centavos(t->ValorDesconto2)).text(42, 1, TipoDescontoToString(t->TipoDesconto2))
        .zeros(43, 8).zeros(51, 15)
        .literal(66, !multa ? QStringLiteral("0") : t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"))
        .date(67, 8, t->DataMulta, QStringLiteral("ddMMyyyy")).number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0)
        .blanks(90, 10).text(100, 40, mensagem(0)).text(140, 40, mensagem(1)).blanks(180, 20).zeros(200, 8)
        .zeros(208, 3).zeros(211, 5).blanks(216, 1).zeros(217, 12).blanks(229, 1).blanks(230, 1)
        .literal(231, QStringLiteral("0")).blanks(232, 9);

    return TextoRemessa(p.toString() + CRLF + q.toString() + CRLF + r.toString());
}

// Must be called after the last title and before its own result is added to the list, since both
// counts come from the list's size. An item with more or fewer lines than described below would
// make them wrong.
QString TZUZuBancoSicredi::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // The list holds the header item and one item of three segments per title.
    const int itens = int(ARemessa.size());
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // Batch records are its header, three segments per title and this trailer. Two titles make
    // three items: 3 * 3 - 1 = 8, which is 1 + 6 + 1.
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, 3 * itens - 1).zeros(24, 6).zeros(30, 17).zeros(47, 6).zeros(53, 17).zeros(70, 6)
        .zeros(76, 17).zeros(93, 6).zeros(99, 17).blanks(116, 8).blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    // The file adds its own header and trailer to the batch, two more records: with two titles 3 *
    // 3 + 1 = 10.
    a.literal(1, QStringLiteral("748")).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, 3 * itens + 1).zeros(30, 6).blanks(36, 205);
    return TextoRemessa(l.toString() + CRLF + a.toString());
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoSicredi::LerRetorno400(QStringList& ARetorno)
{
    using namespace ZUZuBancoSicrediArq;
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // Saved before the width is changed, because LerNossoNumeroRetorno needs the bank's value for
    // nine-digit numbers. The guard is created before the change too, so the early return and an
    // error in a line also leave through it.
    const int tamanhoDoBanco = fpTamanhoMaximoNossoNum;
    GuardaTamanhoNossoNumero guarda(this);
    fpTamanhoMaximoNossoNum = 20;

    // The list must hold at least one line; first() has no defined result on an empty list. The
    // size test further down comes too late for this access.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);
    const QString inscricao = Campo(h, 32, 14).trimmed();
    const QString codigo = Campo(h, 27, 5).trimmed();
    b->NumeroArquivo = Inteiro(h, 111, 7);
    // The header stores the date as year, month, day, and Data takes day, month, year: 20240315 is
    // read as 15 from column 101, 03 from column 99 and 2024 from column 95.
    b->DataArquivo = Data(Campo(h, 101, 2), Campo(h, 99, 2), Campo(h, 95, 4));

    // Checked when the payee is not to be taken from the file. The codes are compared as numbers,
    // so 00623 in the file matches 623 in the payee.
    if (!b->LeCedenteRetorno && !MesmoNumero(codigo, OnlyNumber(c->CodigoCedente)))
        RaiseBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // The file names the payee only by its code and inscription: the payee's name,
    // agency and account stay as they are, and the payee changes only when asked to.
    if (b->LeCedenteRetorno) {
        // The field has fourteen digits. Ten leading zeros mean that no inscription was given, and
        // the payee keeps its own. Three leading zeros mark an eleven-digit CPF, so 00011122233344
        // is stored as 11122233344.
        if (inscricao.left(10) != QLatin1String("0000000000"))
            c->setCNPJCPF(inscricao.startsWith(QLatin1String("000")) ? inscricao.mid(3, 11) : inscricao);
        c->CodigoCedente = codigo;
        c->setTipoInscricao(pJuridica);
    }

    // Comes after the header checks, so a file refused there leaves the titles of the boleto in
    // place. A file without detail lines, on the other hand, empties the list.
    b->ListadeBoletos().Clear();
    fpTamanhoMaximoNossoNum = 9;
    if (ARetorno.size() < 3)
        return;
    // The first and last lines are header and trailer and are left out. Of the lines between them
    // those that start with "1" become titles.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->setCarteira(Campo(l, 14, 1));
        int motivos = 1;
        // The portfolio decides the layout of the line. With "1" or "A" the number has fifteen
        // columns, and due date, kind, costs and up to five reasons are read. Otherwise the number
        // has nine columns, one reason is read and the other fields stay as CriarTituloNaLista
        // left them.
        if (t->Carteira() == QLatin1String("1") || t->Carteira() == QLatin1String("A")) {
            LerNossoNumeroRetorno(t, Campo(l, 48, 15), tamanhoDoBanco);
            t->setVencimento(DataDDMMAA(l, 147));
            const QString especie = EspecieDaLetra(Campo(l, 175, 1).trimmed());
            if (!especie.isEmpty())
                t->EspecieDoc = especie;
            t->ValorDespesaCobranca = Valor(l, 176, 13);
            t->ValorOutrasDespesas = Valor(l, 189, 13);
            motivos = 5;
        } else {
            LerNossoNumeroRetorno(t, Campo(l, 48, 9), tamanhoDoBanco);
        }
        t->SeuNumero = Campo(l, 117, 10);
        t->NumeroDocumento = t->SeuNumero;
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorAbatimento = Valor(l, 228, 13);
        t->ValorDesconto = Valor(l, 241, 13);
        t->ValorRecebido = Valor(l, 254, 13);
        t->ValorMoraJuros = Valor(l, 267, 13);
        t->ValorOutrosCreditos = Valor(l, 280, 13);
        // Columns with zeros mean that no credit date was given, and the title's date is then left
        // unset. The order in the field is year, month, day, unlike the other dates of the line,
        // which are read as day, month, year.
        if (Inteiro(l, 329, 8) != 0)
            t->DataCredito = Data(Campo(l, 335, 2), Campo(l, 333, 2), Campo(l, 329, 4));

        const int cod = Inteiro(l, 109, 2);
        // Comes before the reasons, because their texts are looked up by the kind found here. That
        // lookup follows LayoutRemessa and not the file, so the boleto must be set to CNAB 400
        // while such a file is read.
        t->OcorrenciaOriginal.LerCodigo(cod);
        t->DataOcorrencia = DataDDMMAA(l, 111);
        // The confirmation of a protest request has its answer as one letter in column 295 and not
        // in the reason columns. An "A" is accepted; a different character, a blank included, is
        // described as "D - Desprezado".
        if (cod == 19) {
            const QString ch = Campo(l, 295, 1);
            t->MotivoRejeicaoComando.append(ch);
            t->DescricaoMotivoRejeicaoComando.append(ch == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                              : QStringLiteral("D - Desprezado"));
        } else {
            for (int k = 0; k < motivos; ++k) {
                const QString motivo = Campo(l, 319 + 2 * k, 2);
                // The first reason is kept even when it is "00", since several groups have a text
                // for plain acceptance. In the later positions "00" or blanks are filling and are
                // skipped.
                if (k > 0 && (motivo == QLatin1String("00") || motivo.trimmed().isEmpty()))
                    continue;
                t->MotivoRejeicaoComando.append(motivo);
                t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
            }
        }
    }
}

void TZUZuBancoSicredi::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    // The default of -1 stands for a field that is not a number, so a line of text is refused here
    // like the file of another bank.
    if (Inteiro(h, 1, 3, -1) != fpNumero)
        RaiseBoleto(QLatin1Char('"') + b->NomeArqRetorno + QLatin1Char('"')
                    + QStringLiteral(" não é um arquivo de retorno do(a) ") + fpNome.toUpper());

    const QString nome = Campo(h, 73, 30).trimmed();
    const QString inscricao = Campo(h, 19, 14);
    const QString codigo = Campo(h, 33, 5);
    const QString agencia = Campo(h, 54, 4);
    const QString agenciaDigito = Campo(h, 58, 1);
    const QString conta = Campo(h, 59, 12);
    const QString contaDigito = Campo(h, 71, 1);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    b->DataArquivo = DataDDMMAAAA(h, 144);
    if (ARetorno.size() > 1) {
        // The credit date of the whole file is in the second line, the batch header, which is why
        // the size is tested first. A day of "00" or blanks means no date, and DataCreditoLanc
        // keeps its value.
        const QString credito = Campo(ARetorno[1], 200, 2);
        if (credito != QLatin1String("00") && !credito.trimmed().isEmpty())
            b->DataCreditoLanc = DataDDMMAAAA(ARetorno[1], 200);
    }

    // Runs before the payee is changed and before the title list is cleared, so a file refused
    // here leaves both as they were. Number and date of the file have been stored by then.
    ValidarDadosRetorno(agencia, codigo, QString(), true);
    // As in the CNAB 400 file, the payee is taken from the file only when asked to, and a
    // blank field of the file never blanks what the payee holds.
    if (b->LeCedenteRetorno) {
        if (!nome.isEmpty())
            c->Nome = nome;
        // Two ways of saying nothing are skipped: a field that starts with ten zeros and one
        // without a digit. Unlike in the CNAB 400 reader, the fourteen columns are stored uncut.
        if (inscricao.left(10) != QLatin1String("0000000000") && !OnlyNumber(inscricao).isEmpty())
            c->setCNPJCPF(inscricao);
        if (!codigo.trimmed().isEmpty())
            c->CodigoCedente = codigo;
        if (!agencia.trimmed().isEmpty())
            c->setAgencia(agencia);
        if (!conta.trimmed().isEmpty())
            c->setConta(conta);
        if (!agenciaDigito.trimmed().isEmpty())
            c->AgenciaDigito = agenciaDigito;
        if (!contaDigito.trimmed().isEmpty())
            c->ContaDigito = contaDigito;
        c->setTipoInscricao(pJuridica);
    }

    b->ListadeBoletos().Clear();
    if (ARetorno.size() < 3)
        return;
    // Segment T carries the nosso número as the remittance writes it: year, generation
    // code, sequence and check digit, nine digits.
    const int tamanhoDoBanco = fpTamanhoMaximoNossoNum;
    GuardaTamanhoNossoNumero guarda(this);
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // A title starts at a segment T. Movement 28, the debit of fees, creates none, and the
        // segment U after it is then passed over as well because it is not a T.
        if (Campo(l, 14, 1) != QLatin1String("T") || Campo(l, 16, 2) == QLatin1String("28"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        const QString tipoSacado = Campo(l, 133, 1);
        t->Sacado.Pessoa = tipoSacado == QLatin1String("1")   ? pFisica
                           : tipoSacado == QLatin1String("2") ? pJuridica
                                                              : pOutras;
        // The document is right-aligned in columns 134 to 148: a CPF is the last eleven, from 138,
        // and a CNPJ the last fourteen, from 135. For other kinds the whole field is taken,
        // filling zeros included. Pessoa must be set first, as it chooses the part.
        t->Sacado.CNPJCPF = t->Sacado.Pessoa == pFisica     ? Campo(l, 138, 11)
                            : t->Sacado.Pessoa == pJuridica ? Campo(l, 135, 14)
                                                            : Campo(l, 134, 15);
        t->Sacado.NomeSacado = Campo(l, 149, 40).trimmed();
        t->NumeroDocumento = Campo(l, 59, 15).trimmed();
        t->SeuNumero = t->NumeroDocumento;
        t->setCarteira(Campo(l, 58, 1));
        LerNossoNumeroRetorno(t, Campo(l, 38, 9), tamanhoDoBanco);
        t->setVencimento(DataDDMMAAAA(l, 74));
        t->ValorDocumento = Valor(l, 82, 15);
        t->ValorDespesaCobranca = Valor(l, 199, 15);
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
        // Five reasons of two columns each, from 214 to 223. Blank ones are skipped, but "00" is
        // kept in every position, unlike in the CNAB 400 reader. The occurrence code has been read
        // by now, which the lookup of the texts needs.
        for (int p = 214; p <= 222; p += 2) {
            const QString motivo = Campo(l, p, 2);
            if (motivo.trimmed().isEmpty())
                continue;
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
        }

        // The title's segment U follows it; a line of another kind is not read as one.
        const QString& u = ARetorno[i + 1];
        // The access to line i + 1 is valid because the loop stops before the last line. If the
        // line is not a U, i stays where it is and the next round examines that line, so a T that
        // follows directly is not lost; the first title keeps its segment U fields unset.
        if (Campo(u, 14, 1) != QLatin1String("U"))
            continue;
        ++i;
        t->ValorMoraJuros = Valor(u, 18, 15);
        t->ValorDesconto = Valor(u, 33, 15);
        t->ValorAbatimento = Valor(u, 48, 15);
        t->ValorIOF = Valor(u, 63, 15);
        t->ValorRecebido = Valor(u, 93, 15);
        t->ValorOutrasDespesas = Valor(u, 108, 15);
        t->ValorOutrosCreditos = Valor(u, 123, 15);
        t->DataOcorrencia = DataDDMMAAAA(u, 138);
        // A blank credit date falls back to the occurrence date, so DataOcorrencia has to be read
        // first. The test looks at the day columns alone.
        t->DataCredito = Campo(u, 146, 2).trimmed().isEmpty() ? t->DataOcorrencia : DataDDMMAAAA(u, 146);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoSicredi::CodOcorrenciaToTipo(int CodOcorrencia)
{
    using namespace ZUZuBancoSicrediArq;
    // The remittance layout set in the boleto selects the table, also for return files. With the
    // wrong setting a code still finds a kind, but possibly another one: 27 is a refused write-off
    // in CNAB 400 and a confirmed change of data in CNAB 240. A layout other than c240 uses the
    // CNAB 400 table.
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia, cnab240 ? &Pares240() : &Pares400(), ParesComuns());
}

QString TZUZuBancoSicredi::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    using namespace ZUZuBancoSicrediArq;
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    // Uses the same pair of tables as CodOcorrenciaToTipo in the opposite direction. Within one
    // layout no kind is listed twice, which keeps the way back to a code unambiguous.
    return CodigoDaOcorrencia(TipoOcorrencia, cnab240 ? &Pares240() : &Pares400(), ParesComuns());
}

QString TZUZuBancoSicredi::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    using namespace ZUZuBancoSicrediArq;
    // Goes through the code and not straight from kind to text, since the text tables are keyed by
    // number. A kind without a numeric code in this layout gives 0 here, and 0 is not in the text
    // tables.
    const int cod = TipoOCorrenciaToCod(TipoOcorrencia).toInt();
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TextoDaOcorrencia(cod, cnab240 ? &Textos240() : &Textos400(), TextosComuns());
}

// Finds the group of the occurrence kind and tries the code as written, then as a number. The same
// code can mean different things for two kinds: in CNAB 240, 01 is "Código do banco inválido" for
// a refused entry and "Por saldo" for a settlement.
QString TZUZuBancoSicredi::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, const QString& CodMotivo)
{
    using namespace ZUZuBancoSicrediArq;
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    const GrupoMotivos* g = GrupoDoTipo(cnab240 ? Grupos240() : Grupos400(), TipoOcorrencia);
    // Prepared before the lookups because several exits below return it. It shows the code in two
    // characters, so a code "5" gives "05 - Outros motivos" in CNAB 240.
    const QString outros = CodigoEmDois(CodMotivo)
        + (cnab240 ? QStringLiteral(" - Outros motivos") : QStringLiteral(" - Outros Motivos"));
    // In CNAB 400 a kind without a group has a wording of its own, which tells it apart from a
    // known kind with an unlisted reason. In CNAB 240 both cases read the same.
    if (!g)
        return cnab240 ? outros : CodigoEmDois(CodMotivo) + QStringLiteral(" - Motivos não identificados");

    // Compared exactly, with no trimming and no change of case, so "a1" does not find "A1".
    const auto letra = g->letras.find(CodMotivo);
    if (letra != g->letras.end())
        return letra->second;
    if (!g->converteNumero)
        return outros;
    int n = 0;
    if (!StrToInt32(CodMotivo, &n)) {
        // In a strict group a code that is neither listed nor a number raises an error, which also
        // ends the reading of a return file at that title. A blank first reason in a CNAB 400 line
        // can lead here, because LerRetorno400 does not filter the first position.
        if (g->estrito)
            StrToIntStrict(CodMotivo);  // raises the conversion error
        return outros;
    }
    // A number that is missing from the group gets the general text, in strict groups too: 99 for
    // a settled title in CNAB 240 gives "99 - Outros motivos".
    const auto numero = g->numeros.find(n);
    return numero != g->numeros.end() ? numero->second : outros;
}
