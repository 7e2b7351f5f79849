/*
 * Writes and reads the collection files of bank 756 in both CNAB 240 and CNAB 400 form, and builds
 * the check digit, printed fields and bar code of its slips. A remittance is built in order:
 * header, one entry for each title, trailer. Sequence numbers and totals come from the entries
 * already in the list or, in CNAB 240, from a counter that the header resets. A return is checked
 * against the payee, or fills the payee in, and then becomes a fresh list of titles. Tables in the
 * zuzubancoob namespace translate kinds and codes, and differ between the two forms.
 */
#include "bankslips/banks/ZUZuBancoob.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace zuzubancoob {

// The movement code of the CNAB 240 segments.
QString Movimento240(TZUZuTipoOcorrencia t)
{
    // The codes are not interchangeable with those of Ocorrencia400: "08" cancels a discount here
    // but changes the control number there, and "11" cancels a protest instruction here but waives
    // interest there. A kind without a case gets "01", the code of a registration, which is why
    // the caller passes the result on to RecusarOcorrenciaSemCodigo together with the title.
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
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// The occurrence code of the CNAB 400 detail.
QString Ocorrencia400(TZUZuTipoOcorrencia t)
{
    // CodOcorrenciaToTipoRemessa reads these same codes back, so a case added here needs its
    // counterpart there. A kind without a case gets "01".
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarDadosPagador: return QStringLiteral("12");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case toRemessaBaixaporPagtoDiretoCedente: return QStringLiteral("34");
    default: return QStringLiteral("01");
    }
}

QString Especie240(const QString& especie)
{
    // The CNAB 400 form numbers the same kinds differently, so the two tables have to stay apart:
    // DM is "02" here and "01" in Especie400, and DS is "04" here and "12" there.
    static const std::map<QString, QString> codigos = {
        {QStringLiteral("CH"), QStringLiteral("01")},  {QStringLiteral("DM"), QStringLiteral("02")},
        {QStringLiteral("DMI"), QStringLiteral("03")}, {QStringLiteral("DS"), QStringLiteral("04")},
        {QStringLiteral("DSI"), QStringLiteral("05")}, {QStringLiteral("DR"), QStringLiteral("06")},
        {QStringLiteral("LC"), QStringLiteral("07")},  {QStringLiteral("NCC"), QStringLiteral("08")},
        {QStringLiteral("NCE"), QStringLiteral("09")}, {QStringLiteral("NCI"), QStringLiteral("10")},
        {QStringLiteral("NCR"), QStringLiteral("11")}, {QStringLiteral("NP"), QStringLiteral("12")},
        {QStringLiteral("NPR"), QStringLiteral("13")}, {QStringLiteral("TM"), QStringLiteral("14")},
        {QStringLiteral("TS"), QStringLiteral("15")},  {QStringLiteral("NS"), QStringLiteral("16")},
        {QStringLiteral("RC"), QStringLiteral("17")},  {QStringLiteral("FAT"), QStringLiteral("18")},
        {QStringLiteral("ND"), QStringLiteral("19")},  {QStringLiteral("AP"), QStringLiteral("20")},
        {QStringLiteral("ME"), QStringLiteral("21")},  {QStringLiteral("PC"), QStringLiteral("22")},
        {QStringLiteral("NF"), QStringLiteral("23")},  {QStringLiteral("DD"), QStringLiteral("24")},
        {QStringLiteral("BDP"), QStringLiteral("32")}};
    // The lookup is exact, so case and surrounding spaces count. A kind that is not in the table
    // becomes "99".
    const auto it = codigos.find(especie);
    return it != codigos.end() ? it->second : QStringLiteral("99");
}

QString Especie400(const QString& especie)
{
    static const std::map<QString, QString> codigos = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")}};
    // Spaces around the kind are ignored for the lookup. An unknown kind is returned as it came,
    // unlike in Especie240, so a title that already holds a two-digit code such as "05" keeps it.
    const auto it = codigos.find(especie.trimmed());
    return it != codigos.end() ? it->second : especie;
}

// The 1-character fields that take the text's first character, or `vazio`.
QString Um(const QString& s, QChar vazio = QLatin1Char('0'))
{
    return Primeiro(s, vazio);
}

QString InscricaoCedente240(TZUZuCedente* c)
{
    // Any kind of payee other than pFisica is written as a company.
    return c->TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

const Motivos& MotivosRejeicao()
{
    // The map is built on the first call and lives until the program ends, so the reference and
    // the iterators that CodMotivoRejeicaoToDescricao takes from it stay valid. The codes have
    // gaps, for instance at 90 and 100, and a lookup must be ready to find nothing.
    static const Motivos m = {
        {0, QStringLiteral("Outros Motivos")},
        {1, QStringLiteral("Código do Banco Inválido")},
        {2, QStringLiteral("Código do Registro Detalhe Inválido")},
        {3, QStringLiteral("Código do Segmento Inválido")},
        {4, QStringLiteral("Código de Movimento Não Permitido para Carteira")},
        {5, QStringLiteral("Código de Movimento Inválido")},
        {6, QStringLiteral("Tipo/Número de Inscrição do Beneficiário Inválidos")},
        {7, QStringLiteral("Agência/Conta/DV Inválido")},
        {8, QStringLiteral("Nosso Número Inválido")},
        {9, QStringLiteral("Nosso Número Duplicado")},
        {10, QStringLiteral("Carteira Inválida")},
        {11, QStringLiteral("Forma de Cadastramento do Título Inválido")},
        {12, QStringLiteral("Tipo de Documento Inválido")},
        {13, QStringLiteral("Identificação da Emissão do Boleto Inválida")},
        {14, QStringLiteral("Identificação da Distribuição do Boleto Inválida")},
        {15, QStringLiteral("Características da Cobrança Incompatíveis")},
        {16, QStringLiteral("Data de Vencimento Inválida")},
        {17, QStringLiteral("Data de Vencimento Anterior a Data de Emissão")},
        {18, QStringLiteral("Vencimento Fora do Prazo de Operação")},
        {19, QStringLiteral("Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias")},
        {20, QStringLiteral("Valor do Título Inválido")},
        {21, QStringLiteral("Espécie do Título Inválida")},
        {22, QStringLiteral("Espécie do Título Não Permitida para a Carteira")},
        {23, QStringLiteral("Aceite Inválido")},
        {24, QStringLiteral("Data da Emissão Inválida")},
        {25, QStringLiteral("Data da Emissão Posterior a Data de Entrada")},
        {26, QStringLiteral("Código de Juros de Mora Inválido")},
        {27, QStringLiteral("Valor/Taxa de Juros de Mora Inválido")},
        {28, QStringLiteral("Código do Desconto Inválido")},
        {29, QStringLiteral("Valor do Desconto Maior ou Igual ao Valor do Título")},
        {30, QStringLiteral("Desconto a Conceder Não Confere")},
        {31, QStringLiteral("Concessão de Desconto - Já Existe Desconto Anterior")},
        {32, QStringLiteral("Valor do IOF Inválido")},
        {33, QStringLiteral("Valor do Abatimento Inválido")},
        {34, QStringLiteral("Valor do Abatimento Maior ou Igual ao Valor do Título")},
        {35, QStringLiteral("Valor a Conceder Não Confere")},
        {36, QStringLiteral("Concessão de Abatimento - Já Existe Abatimento Anterior")},
        {37, QStringLiteral("Código para Protesto Inválido")},
        {38, QStringLiteral("Prazo para Protesto Inválido")},
        {39, QStringLiteral("Pedido de Protesto Não Permitido para o Título")},
        {40, QStringLiteral("Título com Ordem de Protesto Emitida")},
        {41, QStringLiteral("Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto")},
        {42, QStringLiteral("Código para Baixa/Devolução Inválido")},
        {43, QStringLiteral("Prazo para Baixa/Devolução Inválido")},
        {44, QStringLiteral("Código da Moeda Inválido")},
        {45, QStringLiteral("Nome do Pagador Não Informado")},
        {46, QStringLiteral("Tipo/Número de Inscrição do Pagador Inválidos")},
        {47, QStringLiteral("Endereço do Pagador Não Informado")},
        {48, QStringLiteral("CEP Inválido")},
        {49, QStringLiteral("CEP Sem Praça de Cobrança (Não Localizado)")},
        {50, QStringLiteral("CEP Referente a um Banco Correspondente")},
        {51, QStringLiteral("CEP incompatível com a Unidade da Federação")},
        {52, QStringLiteral("Unidade da Federação Inválida")},
        {53, QStringLiteral("Tipo/Número de Inscrição do Sacador/Avalista Inválidos")},
        {54, QStringLiteral("Sacador/Avalista Não Informado")},
        {55, QStringLiteral("Nosso número no Banco Correspondente Não Informado")},
        {56, QStringLiteral("Código do Banco Correspondente Não Informado")},
        {57, QStringLiteral("Código da Multa Inválido")},
        {58, QStringLiteral("Data da Multa Inválida")},
        {59, QStringLiteral("Valor/Percentual da Multa Inválido")},
        {60, QStringLiteral("Movimento para Título Não Cadastrado")},
        {61, QStringLiteral("Alteração da Agência Cobradora/DV Inválida")},
        {62, QStringLiteral("Tipo de Impressão Inválido")},
        {63, QStringLiteral("Entrada para Título já Cadastrado")},
        {64, QStringLiteral("Número da Linha Inválido")},
        {65, QStringLiteral("Código do Banco para Débito Inválido")},
        {66, QStringLiteral("Agência/Conta/DV para Débito Inválido")},
        {67, QStringLiteral("Dados para Débito incompatível com a Identificação da Emissão do Boleto")},
        {68, QStringLiteral("Débito Automático Agendado")},
        {69, QStringLiteral("Débito Não Agendado - Erro nos Dados da Remessa")},
        {70, QStringLiteral("Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante")},
        {71, QStringLiteral("Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador")},
        {72, QStringLiteral("Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático")},
        {73, QStringLiteral("Débito Não Agendado - Código de Moeda Diferente de Real (R$)")},
        {74, QStringLiteral("Débito Não Agendado - Data Vencimento Inválida")},
        {75, QStringLiteral("Débito Não Agendado, Conforme seu Pedido, Título Não Registrado")},
        {76, QStringLiteral("Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido")},
        {77, QStringLiteral("Transferência para Desconto Não Permitida para a Carteira do Título")},
        {78, QStringLiteral("Data Inferior ou Igual ao Vencimento para Débito Automático")},
        {79, QStringLiteral("Data Juros de Mora Inválido")},
        {80, QStringLiteral("Data do Desconto Inválida")},
        {81, QStringLiteral("Tentativas de Débito Esgotadas - Baixado")},
        {82, QStringLiteral("Tentativas de Débito Esgotadas - Pendente")},
        {83, QStringLiteral("Limite Excedido")},
        {84, QStringLiteral("Número Autorização Inexistente")},
        {85, QStringLiteral("Título com Pagamento Vinculado")},
        {86, QStringLiteral("Seu Número Inválido")},
        {87, QStringLiteral("e-mail/SMS enviado")},
        {88, QStringLiteral("e-mail Lido")},
        {89, QStringLiteral("e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto")},
        {91, QStringLiteral("e-mail/número do celular do Pagador não informado")},
        {92, QStringLiteral("Pagador optante por Boleto Eletrônico - e-mail não enviado")},
        {93, QStringLiteral("Código para emissão de boleto não permite envio de e-mail")},
        {94, QStringLiteral("Código da Carteira inválido para envio e-mail")},
        {95, QStringLiteral("Contrato não permite o envio de e-mail")},
        {96, QStringLiteral("Número de contrato inválido")},
        {97, QStringLiteral("Rejeição da alteração do prazo limite de recebimento")},
        {98, QStringLiteral("Rejeição de dispensa de prazo limite de recebimento")},
        {99, QStringLiteral("Rejeição da alteração do número do título dado pelo Beneficiário")},
        {101, QStringLiteral("Rejeição da alteração do número controle do participante")},
        {102, QStringLiteral("Rejeição da alteração dos dados do Pagador")},
        {103, QStringLiteral("Rejeição da alteração dos dados do Sacador/avalista")},
        {104, QStringLiteral("Pagador DDA")},
        {105, QStringLiteral("Registro Rejeitado – Título já Liquidado")},
        {106, QStringLiteral("Código do Convenente Inválido ou Encerrado")},
        {107, QStringLiteral("Título já se encontra na situação Pretendida")},
        {108, QStringLiteral("Título com prazo de Baixa/Devolução vencido")},
        {109, QStringLiteral("Não autoriza pagamento parcial")},
        {201, QStringLiteral("Autoriza recebimento parcial")},
        {202, QStringLiteral("Valor Máximo/Percentual Inválido")},
        {203, QStringLiteral("Tipo de Valor Inválido")},
        {204, QStringLiteral("Quantidade de Pagamentos Parciais Inválida")},
        {205, QStringLiteral("Valor Mínimo/Percentual Inválido")}};
    return m;
}

const Motivos& MotivosLiquidacao()
{
    // The numbers overlap with those of MotivosRejeicao and mean something else: 8 is a settlement
    // at a notary's office here and an invalid number there. The occurrence kind therefore has to
    // choose the table before the code is looked up.
    static const Motivos m = {{1, QStringLiteral("Por Saldo")},
                              {2, QStringLiteral("Por Conta")},
                              {3, QStringLiteral("Liquidação no Guichê de Caixa em Dinheiro")},
                              {4, QStringLiteral("Compensação Eletrônica")},
                              {5, QStringLiteral("Compensação Convencional")},
                              {6, QStringLiteral("Por Meio Eletrônico")},
                              {7, QStringLiteral("Após Feriado Local")},
                              {8, QStringLiteral("Em Cartório")},
                              {9, QStringLiteral("Comandada Banco")},
                              {10, QStringLiteral("Comandada Cliente Arquivo")},
                              {11, QStringLiteral("Comandada Cliente On-line")},
                              {12, QStringLiteral("Decurso Prazo - Cliente")},
                              {13, QStringLiteral("Decurso Prazo - Banco")},
                              {14, QStringLiteral("Protestado")},
                              {15, QStringLiteral("Título Excluído")},
                              {30, QStringLiteral("Liquidação no Guichê de Caixa em Cheque")},
                              {31, QStringLiteral("Liquidação em banco correspondente")},
                              {32, QStringLiteral("Liquidação Terminal de Auto-Atendimento")},
                              {33, QStringLiteral("Liquidação na Internet (Home banking)")},
                              {34, QStringLiteral("Liquidado Office Banking")},
                              {35, QStringLiteral("Liquidado Correspondente em Dinheiro")},
                              {36, QStringLiteral("Liquidado Correspondente em Cheque")},
                              {37, QStringLiteral("Liquidado por meio de Central de Atendimento (Telefone)")}};
    return m;
}

const Motivos& MotivosTarifas()
{
    // These codes explain a debit of fees and are looked up for toRetornoDebitoTarifas. They start
    // again from 1, so they too make sense only next to the occurrence kind.
    static const Motivos m = {
        {1, QStringLiteral("Tarifa de Extrato de Posição")},
        {2, QStringLiteral("Tarifa de Manutenção de Título Vencido")},
        {3, QStringLiteral("Tarifa de Sustação")},
        {4, QStringLiteral("Tarifa de Protesto")},
        {5, QStringLiteral("Tarifa de Outras Instruções")},
        {6, QStringLiteral("Tarifa de Outras Ocorrências")},
        {7, QStringLiteral("Tarifa de Envio de Duplicata ao Pagador")},
        {8, QStringLiteral("Custas de Protesto")},
        {9, QStringLiteral("Custas de Sustação de Protesto")},
        {10, QStringLiteral("Custas de Cartório Distribuidor")},
        {11, QStringLiteral("Custas de Edital")},
        {12, QStringLiteral("Tarifa Sobre Devolução de Título Vencido")},
        {13, QStringLiteral("Tarifa Sobre Registro Cobrada na Baixa/Liquidação")},
        {14, QStringLiteral("Tarifa Sobre Reapresentação Automática")},
        {15, QStringLiteral("Tarifa Sobre Rateio de Crédito")},
        {16, QStringLiteral("Tarifa Sobre Informações Via Fax")},
        {17, QStringLiteral("Tarifa Sobre Prorrogação de Vencimento")},
        {18, QStringLiteral("Tarifa Sobre Alteração de Abatimento/Desconto")},
        {19, QStringLiteral("Tarifa Sobre Arquivo mensal (Em Ser)")},
        {20, QStringLiteral("Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco")}};
    return m;
}

const TabelaTextos& TextosOcorrencia()
{
    // The keys are the codes that TipoOCorrenciaToCod returns, read as numbers. The texts carry
    // the code in front, so a changed code has to be changed in both the key and the text.
    static const TabelaTextos m = {{2, QStringLiteral("02-CONFIRMAÇÃO ENTRADA TÍTULO")},
                                   {3, QStringLiteral("03-COMANDO RECUSADO")},
                                   {4, QStringLiteral("04-TRANSFERENCIA DE CARTEIRA - ENTRADA")},
                                   {5, QStringLiteral("05-LIQUIDAÇÃO SEM REGISTRO")},
                                   {6, QStringLiteral("06-LIQUIDAÇÃO NORMAL")},
                                   {9, QStringLiteral("09-BAIXA DE TÍTULO")},
                                   {10, QStringLiteral("10-BAIXA SOLICITADA")},
                                   {11, QStringLiteral("11-TÍTULOS EM SER")},
                                   {12, QStringLiteral("12-ABATIMENTO CONCEDIDO")},
                                   {13, QStringLiteral("13-ABATIMENTO CANCELADO")},
                                   {14, QStringLiteral("14-ALTERAÇÃO DE VENCIMENTO")},
                                   {15, QStringLiteral("15-LIQUIDAÇÃO EM CARTÓRIO")},
                                   {19, QStringLiteral("19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO")},
                                   {20, QStringLiteral("20-DÉBITO EM CONTA")},
                                   {21, QStringLiteral("21-ALTERAÇÃO DE NOME DO SACADO")},
                                   {22, QStringLiteral("22-ALTERAÇÃO DE ENDEREÇO SACADO")},
                                   {23, QStringLiteral("23-ENCAMINHADO A PROTESTO")},
                                   {24, QStringLiteral("24-SUSTAR PROTESTO")},
                                   {25, QStringLiteral("25-DISPENSAR JUROS")},
                                   {26, QStringLiteral("26-INSTRUÇÃO REJEITADA")},
                                   {27, QStringLiteral("27-CONFIRMAÇÃO ALTERAÇÃO DADOS")},
                                   {28, QStringLiteral("28-MANUTENÇÃO TÍTULO VENCIDO")},
                                   {30, QStringLiteral("30-ALTERAÇÃO DADOS REJEITADA")},
                                   {48, QStringLiteral("48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA")},
                                   {96, QStringLiteral("96-DESPESAS DE PROTESTO")},
                                   {97, QStringLiteral("97-DESPESAS DE SUSTAÇÃO DE PROTESTO")},
                                   {98, QStringLiteral("98-DESPESAS DE CUSTAS ANTECIPADAS")}};
    return m;
}

}  // namespace zuzubancoob

TZUZuBancoob::TZUZuBancoob(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // Sizes and versions set here are read further down. The number length of 7 cuts the number
    // out of a CNAB 400 return, and the two layout versions go into the CNAB 240 headers.
    fpNumero = 756;
    fpDigito = 0;
    fpNome = QStringLiteral("SICOOB");
    fpTamanhoMaximoNossoNum = 7;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 1;
    // These are the three interest codes that GerarRegistroTransacao240 can choose by itself:
    // none, an amount a day and a monthly rate.
    fpCodigosMoraAceitos = QStringLiteral("012");
    fpLayoutVersaoArquivo = 81;
    fpLayoutVersaoLote = 40;
}

// ---------------------------------------------------------------------------
// Check digit, printed fields and bar code

QString TZUZuBancoob::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // Agency, payee code and number are padded to 4, 10 and 7 characters, 21 in all. The padding
    // matters because a weight depends on the position of its digit: one character more or less
    // would shift the weights of what follows.
    const QString texto = PadLeft(c->Agencia(), 4, QLatin1Char('0')) + PadLeft(c->CodigoCedente, 10, QLatin1Char('0'))
                          + PadLeft(t->NossoNumero().trimmed(), 7, QLatin1Char('0'));
    static const int pesos[4] = {3, 1, 9, 7};
    int soma = 0;
    // The weights 3, 1, 9, 7 repeat from the left. With agency 1, payee code 1 and number 2, the
    // digits that are not zero stand at indexes 3, 13 and 20 and take weights 7, 1 and 3, so the
    // sum is 7 + 1 + 6 = 14.
    for (int i = 0; i < int(texto.size()); ++i)
        soma += StrToIntStrict(texto.mid(i, 1)) * pesos[i % 4];
    const int r = soma % 11;
    // A sum of 14 leaves 3 and gives 11 - 3 = 8. Remainders 0 and 1 would give 11 and 10, which
    // are not single digits, so both become "0".
    return r <= 1 ? QStringLiteral("0") : QString::number(11 - r);
}

QString TZUZuBancoob::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    // GerarRegistroTransacao240 takes this text and removes the hyphen, so a change to the format
    // here also reaches segment P.
    return t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

QString TZUZuBancoob::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    const QString& codigo = c->CodigoCedente;
    // The last character of the payee code is its check digit: for agency 3001 and code 123456 the
    // field reads 3001/12345-6.
    return c->Agencia() + QLatin1Char('/') + codigo.left(codigo.size() - 1) + QLatin1Char('-') + codigo.right(1);
}

QString TZUZuBancoob::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // The wallet is the first digit of the free field, and only these two values are accepted.
    // GerarRegistroTransacao400 makes the same check, so a change here has to be made there too.
    if (t->Carteira() != QLatin1String("1") && t->Carteira() != QLatin1String("3"))
        RaiseBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    // A title without an instalment number counts as the first instalment, so the last three
    // digits of the free field become 001 and not 000.
    const int parcela = t->Parcela() < 1 ? 1 : t->Parcela();
    // The free field is 1 + 4 + 2 + 7 + 8 + 3 = 25 digits: wallet, agency, modality, payee code,
    // number with its check digit, and instalment. A number 123 with digit 4 becomes 1234 and then
    // 00001234, since the zeros are added after the digit has been joined on.
    const QString livre = t->Carteira() + ZeroFill(OnlyNumber(c->Agencia()), 4) + ZeroFill(c->Modalidade.trimmed(), 2)
                          + ZeroFill(c->CodigoCedente.trimmed(), 7)
                          + ZeroFill((t->NossoNumero() + CalcularDigitoVerificador(t)).left(8), 8)
                          + ZeroFill(parcela, 3);
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoob::GerarRegistroHeader240(int NumeroRemessa)
{
    TZUZuCedente* c = Cedente();
    // The counter numbers the segments of the batch, so the header has to be built before the
    // first title. Without this reset a second remittance from the same object would go on from
    // the numbers of the previous one.
    iQtdRegistrosLote = 0;
    // The clock is read once, so that the date and time of the file header and the date of the
    // batch header agree even when the file is made around midnight.
    const QDateTime agora = Clock::Now();
    const QString insc = zuzubancoob::InscricaoCedente240(c);

    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    // The agency takes five positions, 53 to 57, as a fixed "0" and four digits. LerRetorno240
    // reads all five from the same place and so compares agencies as numbers.
    a.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0000"))
        .literal(8, QStringLiteral("0"))
        .blanks(9, 9)
        .literal(18, insc)
        .number(19, 14, OnlyNumber(c->CNPJCPF()))
        .blanks(33, 20)
        .literal(53, QStringLiteral("0"))
        .number(54, 4, OnlyNumber(c->Agencia()))
        .text(58, 1, zuzubancoob::Um(c->AgenciaDigito))
        .number(59, 12, OnlyNumber(c->Conta()))
        .text(71, 1, zuzubancoob::Um(c->ContaDigito))
        .blanks(72, 1)
        .text(73, 30, c->Nome)
        .text(103, 30, QStringLiteral("SICOOB"))
        .blanks(133, 10)
        .literal(143, QStringLiteral("1"))
        .date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss")))
        .number(158, 6, OnlyNumber(QString::number(NumeroRemessa)))
        .number(164, 3, fpLayoutVersaoArquivo)
        .literal(167, QStringLiteral("00000"))
        .blanks(172, 54)
        .blanks(226, 3)
        .blanks(229, 12);

    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    // This batch is number 0001, and the segments and the batch trailer repeat that number. The
    // payee's registration takes 15 positions here against 14 in the file header, which moves the
    // fields behind it by one position.
    l.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0001"))
        .literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R"))
        .literal(10, QStringLiteral("01"))
        .blanks(12, 2)
        .number(14, 3, fpLayoutVersaoLote)
        .blanks(17, 1)
        .literal(18, insc)
        .number(19, 15, OnlyNumber(c->CNPJCPF()))
        .blanks(34, 20)
        .literal(54, QStringLiteral("0"))
        .number(55, 4, OnlyNumber(c->Agencia()))
        .text(59, 1, zuzubancoob::Um(c->AgenciaDigito))
        .number(60, 12, OnlyNumber(c->Conta()))
        .text(72, 1, zuzubancoob::Um(c->ContaDigito))
        .blanks(73, 1)
        .text(74, 30, c->Nome)
        .blanks(104, 80)
        .number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .zeros(200, 8)
        .blanks(208, 33);
    // Both headers go out as one text and so make up a single entry of the remittance. The totals
    // in GerarRegistroTrailler240 count on that.
    return a.toString() + CRLF + l.toString();
}

QString TZUZuBancoob::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    // Segment S writes the message's lines one after the other in 200 characters.
    QString mensagem = t->Mensagem.join(QString());
    // Line breaks inside a message line are taken out before the length is checked, so they
    // neither use up the 200 characters nor split the fixed-width record.
    mensagem.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    ExigirCaracteresMensagem(t, int(mensagem.size()), 200);
    TZUZuCedente* c = Cedente();
    // The code is worked out and checked before the first segment is numbered. The four segments
    // of the title carry the same code.
    const QString mov = zuzubancoob::Movimento240(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    // The counter is raised before its value is used, so the first segment after the header is
    // number 1. Each call uses up a number, and the records below must therefore be built in the
    // order in which they are written: the first title takes 1 to 4, the second 5 to 8.
    auto proximo = [this]() { return ++iQtdRegistrosLote; };

    // A code set by the caller is kept. Otherwise it is derived from the interest and stored on
    // the title itself, so a later run for the same title finds it filled in and does not derive
    // it again, even if the interest has changed in between.
    if (t->CodigoMora().isEmpty()) {
        t->setCodigoMora(QStringLiteral("0"));
        if (Positivo(t->ValorMoraJuros)) {
            if (t->CodigoMoraJuros == cjValorDia)
                t->setCodigoMora(QStringLiteral("1"));
            else if (t->CodigoMoraJuros == cjTaxaMensal)
                t->setCodigoMora(QStringLiteral("2"));
        }
    }

    const QString& nn = t->NossoNumero();
    // A number made of zeros only means that the bank will assign it, so it goes out without a
    // check digit. Any other number is followed by its digit: 0000002 with digit 8 becomes
    // 00000028. An empty number also counts as all zeros and stays empty.
    const QString nosso =
        nn != QString(nn.size(), QLatin1Char('0')) ? MontarCampoNossoNumero(t).remove(QLatin1Char('-')) : nn;
    // A payee without a modality is written with "02".
    const QString modalidade = c->Modalidade.trimmed().isEmpty() ? QStringLiteral("02") : c->Modalidade.trimmed();
    QString emissao;
    // The codes do not follow the order of the cases: "1" is a slip issued by the bank and "2" one
    // issued by the client.
    switch (c->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("2"); break;
    case tbBancoEmite: emissao = QStringLiteral("1"); break;
    case tbBancoReemite: emissao = QStringLiteral("3"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("4"); break;
    }
    // These flags blank the dates and amounts that go with them, so a date left on a title without
    // interest or discount does not reach the file.
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    // At 38-47 stands the number with its digit, ten positions wide, so a seven-digit number fills
    // 40-46 and its digit falls on 47. LerRetorno240 reads the number from 40-46. The interest
    // amount follows the interest code and is zero for code "0", while the interest date follows
    // the amount. A title without a protest date gets "3" at 221 in place of "1".
    p.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0001"))
        .literal(8, QStringLiteral("3"))
        .number(9, 5, proximo())
        .literal(14, QStringLiteral("P"))
        .blanks(15, 1)
        .literal(16, mov)
        .literal(18, QStringLiteral("0"))
        .number(19, 4, OnlyNumber(c->Agencia()))
        .text(23, 1, zuzubancoob::Um(c->AgenciaDigito))
        .number(24, 12, OnlyNumber(c->Conta()))
        .text(36, 1, zuzubancoob::Um(c->ContaDigito))
        .blanks(37, 1)
        .number(38, 10, nosso)
        .number(48, 2, t->Parcela() == 0 ? 1 : t->Parcela())
        .number(50, 2, modalidade)
        .literal(52, QStringLiteral("4"))
        .blanks(53, 5)
        .text(58, 1, t->Carteira())
        .literal(59, QStringLiteral("0"))
        .blanks(60, 1)
        .literal(61, emissao)
        .text(62, 1, t->CarteiraEnvio == tceBanco ? QStringLiteral("1") : QStringLiteral("2"))
        .text(63, 15, t->NumeroDocumento)
        .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento))
        .zeros(101, 5)
        .blanks(106, 1)
        .text(107, 2, zuzubancoob::Especie240(t->EspecieDoc))
        .text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy"))
        .text(118, 1, zuzubancoob::Um(t->CodigoMora()))
        .date(119, 8, juros && t->DataMoraJuros.isValid() ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, t->CodigoMora() != QLatin1String("0") ? Centavos(t->ValorMoraJuros) : 0)
        .text(142, 1, TipoDescontoToString(TipoDoDesconto(t)))
        .date(143, 8, desconto && t->DataDesconto.isValid() ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0)
        .number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento))
        .text(196, 25, t->SeuNumero)
        .text(221, 1, t->DataProtesto().isValid() ? QStringLiteral("1") : QStringLiteral("3"))
        .number(222, 2, t->DiasDeProtesto())
        .literal(224, QStringLiteral("0"))
        .blanks(225, 3)
        .literal(228, QStringLiteral("09"))
        .zeros(230, 10)
        .blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    // Street, number and complement share one field of 40 characters, in that order, so the
    // complement is the last to find room. The guarantor's type is "0" when it has no registration
    // number, since its kind of person says nothing then.
    q.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0001"))
        .literal(8, QStringLiteral("3"))
        .number(9, 5, proximo())
        .literal(14, QStringLiteral("Q"))
        .blanks(15, 1)
        .literal(16, mov)
        .text(18, 1, TipoPessoa(s.Pessoa, "1", "2", "9"))
        .number(19, 15, OnlyNumber(s.CNPJCPF))
        .text(34, 40, s.NomeSacado)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro)
        .number(129, 8, OnlyNumber(s.CEP))
        .text(137, 15, s.Cidade)
        .text(152, 2, s.UF)
        .text(154, 1, av.CNPJCPF.isEmpty() ? QStringLiteral("0") : TipoPessoa(av.Pessoa, "1", "2", "9"))
        .number(155, 15, OnlyNumber(av.CNPJCPF))
        .text(170, 30, av.NomeAvalista)
        .blanks(200, 10)
        .literal(210, QStringLiteral("000"))
        .blanks(213, 28);

    // The second discount and the fine follow the same rule as the first discount in segment P:
    // without a positive value, the date is left unset and the amount is zero.
    const bool desconto2 = Positivo(t->ValorDesconto2);
    const bool multa = t->PercentualMulta > 0;
    // Segment R has room for two message lines and asks for both whatever the title holds, so a
    // missing line has to give an empty text instead of an index past the end of the list.
    auto linha = [t](int n) { return n < t->Mensagem.size() ? t->Mensagem[n] : QString(); };
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    // PercentualMulta holds either an amount or a percentage, and MultaValorFixo tells which: "1"
    // at position 66 marks an amount and "2" a percentage. Code and value must change together,
    // because the number at 75-89 is written the same way in both cases.
    r.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0001"))
        .literal(8, QStringLiteral("3"))
        .number(9, 5, proximo())
        .literal(14, QStringLiteral("R"))
        .blanks(15, 1)
        .literal(16, mov)
        .text(18, 1, TipoDescontoToString(t->TipoDesconto2))
        .date(19, 8, desconto2 && t->DataDesconto2.isValid() ? t->DataDesconto2 : QDate(), QStringLiteral("ddMMyyyy"))
        .number(27, 15, desconto2 ? Centavos(t->ValorDesconto2) : 0)
        .literal(42, QStringLiteral("0"))
        .zeros(43, 8)
        .zeros(51, 15)
        .text(66, 1, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        // The fine runs from its own date.
        .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy"))
        .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0)
        .blanks(90, 10)
        .text(100, 40, linha(0))
        .text(140, 40, linha(1))
        .blanks(180, 20)
        .zeros(200, 8)
        .zeros(208, 3)
        .zeros(211, 5)
        .blanks(216, 1)
        .zeros(217, 12)
        .blanks(229, 1)
        .blanks(230, 1)
        .literal(231, QStringLiteral("0"))
        .blanks(232, 9);

    FixedRecord sg = RegistroCnab(240, QStringLiteral("Segmento S"));
    sg.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0001"))
        .literal(8, QStringLiteral("3"))
        .number(9, 5, proximo())
        .literal(14, QStringLiteral("S"))
        .blanks(15, 1)
        .literal(16, mov)
        .literal(18, QStringLiteral("3"));
    // The joined message is cut into five pieces of 40 characters, which start at positions 19,
    // 59, 99, 139 and 179. A message of 95 characters fills two pieces and 15 characters of the
    // third. The last two are empty, since mid() past the end gives an empty text.
    for (int k = 0; k < 5; ++k)
        sg.text(19 + 40 * k, 40, mensagem.mid(40 * k, 40));
    sg.blanks(219, 22);
    // The four segments form one entry. A segment added or left out for some titles would break
    // the totals of the trailer, which multiply the number of entries by four.
    return p.toString() + CRLF + q.toString() + CRLF + r.toString() + CRLF + sg.toString();
}

QString TZUZuBancoob::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // At this point the list holds the entry with the two headers and one entry for each title, so
    // the trailer has to be built before it is added itself.
    const int entradas = int(ARemessa.size());
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    // With n titles there are n + 1 entries, and the batch has its header, 4n segments and its
    // trailer: 4n + 2 records, or 4 times the entries minus 2. For three titles that is 4 * 4 - 2
    // = 14 records and 4 - 1 = 3 titles.
    l.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("0001"))
        .literal(8, QStringLiteral("5"))
        .blanks(9, 9)
        .number(18, 6, 4 * entradas - 2)
        .number(24, 6, entradas - 1)
        .zeros(30, 17)
        .zeros(47, 6)
        .zeros(53, 17)
        .zeros(70, 46)
        .blanks(116, 8)
        .blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    // The file total adds the file header and this trailer to the batch, so it is 4n + 4, or four
    // times the entries: 16 for three titles.
    a.number(1, 3, fpNumero)
        .literal(4, QStringLiteral("9999"))
        .literal(8, QStringLiteral("9"))
        .blanks(9, 9)
        .literal(18, QStringLiteral("000001"))
        .number(24, 6, 4 * entradas)
        .zeros(30, 6)
        .blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoob::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // This record has the fixed sequence number 000001 and must be the first in the list, because
    // the details take theirs from the size of the list.
    h.literal(1, QStringLiteral("01REMESSA01"))
        .text(12, 8, QStringLiteral("COBRANÇA"))
        .blanks(20, 7)
        .number(27, 4, OnlyNumber(c->Agencia()))
        .textRight(31, 1, c->AgenciaDigito.left(1))
        .number(32, 9, c->CodigoCedente.trimmed())
        .blanks(41, 6)
        .textRight(47, 30, c->Nome.left(30))
        .text(77, 18, QStringLiteral("756BANCOOBCED"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy"))
        .number(101, 7, NumeroRemessa)
        .blanks(108, 287)
        .literal(395, QStringLiteral("000001"));
    // AdicionarRegistro puts the header into the list, and from then on the size of the list plus
    // one is the number of the next record.
    AdicionarRegistro(ARemessa, h.toString());
}

namespace zuzubancoob {

// The interest of a title as the monthly rate, in per cent, that the CNAB 400 detail carries:
// an amount a day (the title's usual kind) is thirty days of it over the face value; a daily
// rate is thirty of it; an amount a month is its share of the face value.
Money TaxaMensalJuros(const TZUZuTitulo* t)
{
    const Money& j = t->ValorMoraJuros;
    // Without interest the rate is zero whatever the kind says, so the cases below deal with
    // positive values only.
    if (!Positivo(j))
        return Money();
    const Money& face = t->ValorDocumento;
    // A daily rate of 0.1 per cent gives 3 per cent a month, and an amount of 15.00 a month on a
    // face value of 1000.00 gives 15 * 100 / 1000 = 1.5 per cent. An amount a day leaves the
    // switch and is worked out below.
    switch (t->CodigoMoraJuros) {
    case cjTaxaMensal: return j;
    case cjTaxaDiaria: return j * 30;
    case cjIsento: return Money();
    case cjValorMensal: return Positivo(face) ? (j * 100).div(face) : Money();
    case cjValorDia: break;
    }
    // An amount of 0.50 a day on 1000.00 gives 0.50 * 30 * 100 / 1000 = 1.5 per cent. The
    // multiplication comes before the division so that a small daily amount does not lose its
    // decimals first. A face value of zero gives a zero rate instead of a division by zero.
    return Positivo(face) ? (j * 30 * 100).div(face) : Money();
}

}  // namespace zuzubancoob

void TZUZuBancoob::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The checks from here to the wallet come before the record is started, so a refused title
    // adds nothing to the list.
    RecusarOcorrenciaSemCodigo(zuzubancoob::Ocorrencia400(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    // The fine field (167-172) holds a percentage of the face value.
    ExigirMultaPercentual(t, 400, fpNome);
    if (t->Carteira().isEmpty())
        RaiseBoleto(QStringLiteral("Carteira Inválida.\r\n"));
    // A title registered in another wallet could never be printed (the bar code takes
    // only these two): it is refused before the file is written.
    if (t->Carteira() != QLatin1String("1") && t->Carteira() != QLatin1String("3"))
        RaiseBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;

    QString mensagem;
    // The lines are trimmed and joined with nothing between them, because the record has a single
    // message field of 40 characters, at 352-391. What goes beyond that is cut, and the second
    // trim removes a space that the cut may leave at the end.
    for (const QString& m : t->Mensagem)
        mensagem += m.trimmed();
    mensagem = mensagem.left(40).trimmed();

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // The number with its digit takes 63-74, so a seven-digit number fills 67-73 and its digit
    // falls on 74; LerRetorno400 relies on these places. The account field has eight positions and
    // takes the last eight digits of the account. At 106 any issuer other than the client counts
    // as the bank, where the CNAB 240 form has a code for each kind. The fine is multiplied by 100
    // before the conversion, which gives it two more decimal places than in segment R.
    d.literal(1, QStringLiteral("1"))
        .text(2, 2, c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, OnlyNumber(c->CNPJCPF()))
        .number(18, 4, OnlyNumber(c->Agencia()))
        .text(22, 1, zuzubancoob::Um(c->AgenciaDigito))
        .number(23, 8, OnlyNumber(c->Conta()).right(8))
        .textRight(31, 1, c->ContaDigito.left(1))
        .literal(32, QStringLiteral("000000"))
        .text(38, 25, t->SeuNumero.trimmed())
        .number(63, 12, t->NossoNumero() + CalcularDigitoVerificador(t))
        .number(75, 2, t->Parcela() > 0 ? t->Parcela() : 1)
        .literal(77, QStringLiteral("00"))
        .blanks(79, 3)
        .blanks(82, 1)
        .blanks(83, 3)
        .literal(86, QStringLiteral("000"))
        .literal(89, QStringLiteral("0"))
        .literal(90, QStringLiteral("00000"))
        .literal(95, QStringLiteral("0"))
        .literal(96, QStringLiteral("000000"))
        .blanks(102, 4)
        .text(106, 1, c->ResponEmissao != tbCliEmite ? QStringLiteral("1") : QStringLiteral("2"))
        .number(107, 2, c->Modalidade.trimmed())
        .literal(109, zuzubancoob::Ocorrencia400(t->OcorrenciaOriginal.Tipo))
        .text(111, 10, t->NumeroDocumento.trimmed())
        .date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento))
        .number(140, 3, fpNumero)
        .number(143, 4, OnlyNumber(c->Agencia()))
        .textRight(147, 1, c->AgenciaDigito.left(1))
        .text(148, 2, zuzubancoob::Especie400(t->EspecieDoc))
        .text(150, 1, t->Aceite == atSim ? QStringLiteral("1") : QStringLiteral("0"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"))
        .number(157, 2, t->Instrucao1.trimmed())
        .number(159, 2, t->Instrucao2.trimmed())
        .number(161, 6, zuzubancoob::TaxaMensalJuros(t).raw())
        .number(167, 6, Centesimos(t->PercentualMulta * 100.0))
        .text(173, 1, t->CarteiraEnvio == tceBanco ? QStringLiteral("1") : QStringLiteral("2"))
        .date(174, 6, t->DataDesconto, QStringLiteral("ddMMyy"))
        .number(180, 13, t->ValorDesconto.isZero() ? 0 : Centavos(t->ValorDesconto))
        .literal(193, QStringLiteral("9"))
        .zeros(194, 12)
        .zeros(206, 13)
        .text(219, 2, TipoPessoa(s.Pessoa, "01", "02", "99"))
        .number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado)
        .text(275, 37, s.Logradouro + QLatin1Char(' ') + s.Numero)
        .text(312, 15, s.Bairro)
        .text(327, 8, OnlyNumber(s.CEP))
        .text(335, 15, s.Cidade)
        .text(350, 2, s.UF)
        .text(352, 40, mensagem)
        .number(392, 2, t->DiasDeProtesto())
        .blanks(394, 1)
        .number(395, 6, int(ARemessa.size()) + 1);
    // The detail was numbered from the size of the list before this call, so nothing else may be
    // added between building the record and adding it.
    AdicionarRegistro(ARemessa, d.toString());
}

void TZUZuBancoob::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // The trailer is built from the list as it stands without it, and is added afterwards.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoob::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list must hold at least one line, because first() needs an element. The batch header is
    // optional: if the file has no second line, its fields are read from an empty text.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);
    const QString lote = ARetorno.size() > 1 ? ARetorno[1] : QString();

    // The kind of person has to be set before the registration number is read below, because it
    // decides which part of the field is used. When the payee is not read from the file, the
    // configured kind decides.
    if (b->LeCedenteRetorno)
        c->setTipoInscricao(Inteiro(lote, 18, 1) == 1 ? pFisica : pJuridica);
    const QString nome = Campo(h, 73, 30).trimmed();
    const QString agencia = Campo(h, 53, 5).trimmed();
    const QString conta = Campo(h, 59, 12).trimmed();
    const QString digitoConta = Campo(h, 71, 1);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    b->DataArquivo = DataDDMMAAAA(h, 144);
    // A date of zeros means that there is none, and the value already held by the slip object is
    // then kept.
    if (Inteiro(lote, 200, 6) != 0)
        b->DataCreditoLanc = DataDDMMAAAA(lote, 200);
    // The field has 15 positions, 19 to 33. A company number is its last 14 digits, and a personal
    // one its last 11, which begin at position 23.
    const QString cnpj = c->TipoInscricao() == pJuridica ? Campo(lote, 19, 15).trimmed().right(14)
                                                         : Campo(lote, 23, 11).trimmed().right(11);
    if (!b->LeCedenteRetorno) {
        if (cnpj != OnlyNumber(c->CNPJCPF()))
            RaiseBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // The agencies are compared as numbers, since the file has five positions: "03001" matches
        // a configured 3001.
        if (StrToIntStrict(agencia) != StrToIntDef(OnlyNumber(c->Agencia()), 0))
            RaiseBoleto(
                QStringLiteral("Agencia do arquivo %1 inválida, config %2").arg(agencia, OnlyNumber(c->Agencia())));
        // Both sides are compared as numbers, so that the zeros that fill the file's field
        // do not make the payee's own account differ.
        auto semZeros = [](QString s) {
            // The last character is kept, so an account of zeros ends up as "0" and not as an
            // empty text. The file's 000000012345 with digit 6 becomes 123456 and matches the
            // payee's account 12345 with digit 6.
            while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
                s.remove(0, 1);
            return s;
        };
        const QString doArquivo = OnlyNumber(conta + digitoConta);
        const QString doCedente = OnlyNumber(c->Conta() + c->ContaDigito);
        if (semZeros(doArquivo) != semZeros(doCedente))
            RaiseBoleto(QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(conta, doCedente));
    } else {
        c->Nome = nome;
        c->setCNPJCPF(cnpj);
        c->setAgencia(agencia);
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(conta);
        c->ContaDigito = digitoConta;
        // The account with its digit serves as the payee code, so its last character is the check
        // digit that MontarCampoCodigoCedente separates.
        c->CodigoCedente = conta + digitoConta;
    }
    // This runs for a payee read from the file and for a configured one, so the payee's own
    // account changes in both cases: 000000012345 becomes 12345. Unlike the comparison above, an
    // account of zeros ends up empty here.
    QString semZeros = c->Conta();
    while (semZeros.startsWith(QLatin1Char('0')))
        semZeros.remove(0, 1);
    c->setConta(semZeros);

    // The titles held so far are dropped after the payee has been checked, so the list ends up
    // with the titles of this file and no older ones.
    b->ListadeBoletos().Clear();
    // Points to the title of the latest segment T. The segments that complete a title do not say
    // which one they belong to here, so the order of the lines in the file decides.
    TZUZuTitulo* t = nullptr;
    // The first and the last line, the file header and trailer, are left out. Lines of other kinds
    // within the range, such as the batch header, match none of the segments below and are passed
    // over.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            t->SeuNumero = Campo(l, 106, 25).trimmed();
            t->NumeroDocumento = Campo(l, 59, 15);
            // The occurrence is read before the reasons, because its kind chooses the table in
            // which the reason codes are looked up.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            // The due date takes eight positions, 74 to 81, and the two digits of the century at
            // 78-79 are skipped: 15032024 is read as 15, 03 and 24.
            t->setVencimento(Data(Campo(l, 74, 2), Campo(l, 76, 2), Campo(l, 80, 2)));
            t->ValorDocumento = Valor(l, 82, 15);
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            // Seven digits from position 40 are the number alone. The check digit at 47 is left
            // out, because CalcularDigitoVerificador works it out again when it is needed.
            t->setNossoNumero(Campo(l, 40, 7));
            t->setCarteira(Campo(l, 58, 1));
            t->CodigoLiquidacao = Campo(l, 214, 2);
            // Up to five reasons of two digits stand side by side from 214 to 223, and 00 marks an
            // unused place: 0608000000 gives reasons 06 and 08. Codes and descriptions are
            // appended in pairs, so the same index in both lists belongs to the same reason. The
            // first pair is also the settlement code read above.
            for (int p = 214; p <= 222; p += 2) {
                const int m = Inteiro(l, p, 2);
                if (m != 0) {
                    t->MotivoRejeicaoComando.append(Campo(l, p, 2));
                    t->DescricaoMotivoRejeicaoComando.append(
                        CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, m));
                }
            }
        } else if (segmento == QLatin1String("U") && t) {
            // Dates of zeros are skipped, so the title keeps its date unset when nothing was
            // credited.
            if (Inteiro(l, 138, 6) != 0)
                t->DataOcorrencia = DataDDMMAAAA(l, 138);
            if (Inteiro(l, 146, 6) != 0)
                t->DataCredito = DataDDMMAAAA(l, 146);
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorPago = Valor(l, 78, 15);
            t->ValorRecebido = Valor(l, 93, 15);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        } else if (segmento == QLatin1String("W") && t) {
            // Segment W adds one more reason to those of segment T. The table is chosen by the
            // occurrence code of this line and not by the one stored on the title.
            t->MotivoRejeicaoComando.append(Campo(l, 29, 2));
            t->DescricaoMotivoRejeicaoComando.append(
                CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(Inteiro(l, 16, 2)), StrToIntStrict(Campo(l, 29, 2))));
        }
    }
}

void TZUZuBancoob::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    // The first nine characters identify a return file, and this comes before anything is stored,
    // so a wrong file leaves the slip object and the payee as they were.
    if (Campo(h, 1, 9) != QLatin1String("02RETORNO"))
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);
    b->DataArquivo = DataDDMMAA(h, 95);
    b->NumeroArquivo = Inteiro(h, 101, 7);

    // The CNAB 400 header lacks the payee's registration number and account as they are needed
    // here, so they are taken from the second line. A file with a header alone gives an empty
    // text.
    const QString detalhe = ARetorno.size() > 1 ? ARetorno[1] : QString();
    b->DataCreditoLanc = DataDDMMAA(detalhe, 111);
    const int tipo = Inteiro(detalhe, 2, 2);
    // Types 1 and 11 are a person, and anything else is a company.
    const TZUZuPessoaCedente pessoa = tipo == 1 || tipo == 11 ? pFisica : pJuridica;
    QString cnpj = OnlyNumber(Campo(detalhe, 4, 14).trimmed());
    // The field has 14 positions, so a personal number of 11 digits comes with three characters in
    // front of it, and these are dropped before it is stored or compared.
    if (pessoa == pFisica)
        cnpj = cnpj.right(11);
    const QString agencia = Campo(detalhe, 18, 4).trimmed();
    const QString conta = Campo(detalhe, 23, 8).trimmed();
    // Either the payee is overwritten with what the file says, or the file must match the
    // configured payee. Without a second line there is nothing to compare and the check is left
    // out.
    if (b->LeCedenteRetorno) {
        c->Nome = Campo(h, 47, 30).trimmed();
        c->setTipoInscricao(pessoa);
        c->setCNPJCPF(cnpj);
        c->setAgencia(agencia);
        c->AgenciaDigito = Campo(detalhe, 22, 1).trimmed();
        c->setConta(conta);
        c->ContaDigito = Campo(detalhe, 31, 1).trimmed();
    } else if (!detalhe.isEmpty()) {
        ValidarDadosRetorno(agencia, conta, cnpj);
    }

    b->ListadeBoletos().Clear();
    // The header and the last line are left out, and of the lines between them only those of type
    // 1 are details.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        t->NumeroDocumento = Campo(l, 117, 10);
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        // The amounts that other CNAB 400 layouts share are read by a common helper. The two
        // expense amounts are read below from positions set here.
        LerValoresDetalhe400(t, l);
        // The eleven positions 63-73 end just before the check digit at 74, and the last seven of
        // them are the number: 00000000002 gives 0000002. The length comes from the constructor.
        t->setNossoNumero(Campo(l, 63, 11).right(fpTamanhoMaximoNossoNum));
        t->setCarteira(Campo(l, 86, 3));
        t->ValorDespesaCobranca = Valor(l, 182, 7);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        // A credit date of zeros means that nothing was credited yet, and the date stays unset.
        if (Inteiro(l, 176, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 176);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables (the same for both file forms)

TZUZuTipoOcorrencia TZUZuBancoob::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // Several codes lead to the same kind, so the way back through TipoOCorrenciaToCod does not
    // restore the code read: 21 comes back as 19, and 99 as 03. A code without a case becomes
    // toRetornoOutrasOcorrencias.
    switch (CodOcorrencia) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 4: return toRetornoTransferenciaCarteiraEntrada;
    case 5: return toRetornoTransferenciaCarteiraBaixa;
    case 6: return toRetornoLiquidado;
    case 7: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 8: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 9: return toRetornoBaixaSimples;
    case 10: return toRetornoBaixaSolicitada;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 15: return toRetornoLiquidadoEmCartorio;
    case 17: return toRetornoLiquidadoAposBaixaOuNaoRegistro;
    case 19:
    case 21: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente;
    case 25: return toRetornoBaixaPorProtesto;
    case 26: return toRetornoInstrucaoRejeitada;
    case 27: return toRetornoDadosAlterados;
    case 28: return toRetornoDebitoTarifas;
    case 30: return toRetornoAlteracaoDadosRejeitados;
    case 40:
    case 42:
    case 43: return toRetornoRecebimentoInstrucaoAlterarTipoCobranca;
    case 48: return toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca;
    case 51: return toRetornoTarifaMensalRefEntradasBancosCorrespCarteira;
    case 52: return toRetornoTarifaMensalBaixasCarteira;
    case 53: return toRetornoTarifaMensalBaixasBancosCorrespCarteira;
    case 98: return toRetornoProtestado;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

QString TZUZuBancoob::TipoOCorrenciaToCod(TZUZuTipoOcorrencia t)
{
    // The kinds with a case are those of a return. Any other kind, a confirmed registration
    // included, gives "02". A new code also needs a text in TextosOcorrencia, or its description
    // will be empty.
    switch (t) {
    case toRetornoRegistroRecusado: return QStringLiteral("03");
    case toRetornoTransferenciaCarteiraEntrada: return QStringLiteral("04");
    case toRetornoTransferenciaCarteiraBaixa: return QStringLiteral("05");
    case toRetornoLiquidado: return QStringLiteral("06");
    case toRetornoBaixaTransferenciaParaDesconto: return QStringLiteral("07");
    case toRetornoBaixaSimples: return QStringLiteral("09");
    case toRetornoBaixaSolicitada: return QStringLiteral("10");
    case toRetornoTituloEmSer: return QStringLiteral("11");
    case toRetornoAbatimentoConcedido: return QStringLiteral("12");
    case toRetornoAbatimentoCancelado: return QStringLiteral("13");
    case toRetornoVencimentoAlterado: return QStringLiteral("14");
    case toRetornoLiquidadoEmCartorio: return QStringLiteral("15");
    case toRetornoRecebimentoInstrucaoProtestar: return QStringLiteral("19");
    case toRetornoDebitoEmConta: return QStringLiteral("20");
    case toRetornoNomeSacadoAlterado: return QStringLiteral("21");
    case toRetornoEnderecoSacadoAlterado: return QStringLiteral("22");
    case toRetornoEncaminhadoACartorio: return QStringLiteral("23");
    case toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente: return QStringLiteral("24");
    case toRetornoRecebimentoInstrucaoDispensarJuros: return QStringLiteral("25");
    case toRetornoInstrucaoRejeitada: return QStringLiteral("26");
    case toRetornoDadosAlterados: return QStringLiteral("27");
    case toRetornoManutencaoTituloVencido: return QStringLiteral("28");
    case toRetornoAlteracaoDadosRejeitados: return QStringLiteral("30");
    case toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca: return QStringLiteral("48");
    case toRetornoDespesasProtesto: return QStringLiteral("96");
    case toRetornoDespesasSustacaoProtesto: return QStringLiteral("97");
    case toRetornoDebitoCustasAntecipadas: return QStringLiteral("98");
    default: return QStringLiteral("02");
    }
}

QString TZUZuBancoob::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia t)
{
    const auto& textos = zuzubancoob::TextosOcorrencia();
    // The code is turned into a number to match the keys, so "06" finds 6. A code without a text,
    // such as "07", gives an empty description.
    const auto it = textos.find(TipoOCorrenciaToCod(t).toInt());
    return it == textos.end() ? QString() : it->second;
}

TZUZuTipoOcorrencia TZUZuBancoob::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    // The codes are those that Ocorrencia400 writes, so 11 is a waiver of interest here and not
    // the cancelled protest of the CNAB 240 table. A code without a case counts as a registration.
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 11: return toRemessaDispensarJuros;
    case 12: return toRemessaAlterarDadosPagador;
    case 31: return toRemessaOutrasOcorrencias;
    case 34: return toRemessaBaixaporPagtoDiretoCedente;
    default: return toRemessaRegistrar;
    }
}

QString TZUZuBancoob::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    const Motivos* tabela = nullptr;
    // The same number means different things after a rejection, a settlement or a debit of fees,
    // so the kind picks the table. A confirmed registration uses the rejection table too. For
    // other kinds the code has no meaning here and the text is empty. Past this switch the pointer
    // is set, because the default case returns.
    switch (t) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: tabela = &zuzubancoob::MotivosRejeicao(); break;
    case toRetornoBaixaSimples:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoTransferenciaCarteira: tabela = &zuzubancoob::MotivosLiquidacao(); break;
    case toRetornoDebitoTarifas: tabela = &zuzubancoob::MotivosTarifas(); break;
    default: return QString();
    }
    const auto it = tabela->find(CodMotivo);
    if (it != tabela->end())
        return it->second;
    // A code that its table does not know is still shown, so the user can look it up: 90 after a
    // rejection gives "90 - Outros Motivos", and a one-digit code gets a zero in front.
    return ZeroFill(QString::number(CodMotivo), 2).left(2) + QStringLiteral(" - Outros Motivos");
}
