/*
 * Writes and reads the collection files of bank 104 in CNAB 240 and CNAB 400, and builds the bar
 * code and printed fields of its slips. Lookup tables at the top translate occurrences, reasons
 * and kinds of document; the class methods choose among them. Wallet and agreement fix the form of
 * the nosso número in FormatarNossoNumero, and the check digit, bar code and title records build
 * on that result. A remittance goes header, titles, trailer, because sequence numbers and totals
 * are derived from the entries already in the list. The return readers check the header first,
 * then rebuild the title list.
 */
#include "bankslips/banks/ZUZuCaixaEconomicaSICOB.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuCaixaEconomicaSICOB_ {

// Return occurrences of CNAB 240, one row per code with its type and text. Each type stands in a
// single row, so a lookup by type gives back one code; keep it so when adding rows. The codes
// don't carry over to CNAB 400: 2 is a confirmed entry here and a confirmed write-off there.
const TabelaRetorno& Ocorrencias240()
{
    // A function-local static is built on the first call and then shared, which also avoids
    // depending on the initialization order of globals in other source files.
    static const TabelaRetorno v = {
        {2, toRetornoRegistroConfirmado, QStringLiteral("02-Entrada Confirmada")},
        {3, toRetornoRegistroRecusado, QStringLiteral("03-Entrada Rejeitada")},
        {4, toRetornoTransferenciaCarteiraEntrada, QStringLiteral("04-Transferência de Carteira/Entrada")},
        {5, toRetornoTransferenciaCarteiraBaixa, QStringLiteral("05-Transferência de Carteira/Baixa")},
        {6, toRetornoLiquidado, QStringLiteral("06-Liquidação")},
        {9, toRetornoBaixado, QStringLiteral("09-Baixa")},
        {12, toRetornoRecebimentoInstrucaoConcederAbatimento, QStringLiteral("12-Confirmação Recebimento Instrução de Abatimento")},
        {13, toRetornoRecebimentoInstrucaoCancelarAbatimento,
         QStringLiteral("13-Confirmação Recebimento Instrução de Cancelamento Abatimento")},
        {14, toRetornoRecebimentoInstrucaoAlterarVencimento,
         QStringLiteral("14-Confirmação Recebimento Instrução Alteração de Vencimento")},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
         QStringLiteral("17-Liquidação Após Baixa ou Liquidação Título Não Registrado")},
        {19, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto,
         QStringLiteral("20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto")},
        {23, toRetornoEncaminhadoACartorio, QStringLiteral("23-Remessa a Cartório")},
        {24, toRetornoRetiradoDeCartorio, QStringLiteral("24-Retirada de Cartório e Manutenção em Carteira")},
        {25, toRetornoBaixaPorProtesto, QStringLiteral("25-Protestado e Baixado")},
        {26, toRetornoInstrucaoRejeitada, QStringLiteral("26-Instrução Rejeitada")},
        {27, toRetornoAlteracaoUsoCedente, QStringLiteral("27-Confirmação do Pedido de Alteração de Outros Dados")},
        {28, toRetornoDebitoTarifas, QStringLiteral("28-Débito de Tarifas/Custas")},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, QStringLiteral("30-Alteração de Dados Rejeitada")},
        {36, toRetornoConfirmacaoEmailSMS, QStringLiteral("36-Confirmação de envio de e-mail/SMS")},
        {37, toRetornoEmailSMSRejeitado, QStringLiteral("37-Envio de e-mail/SMS rejeitado")},
        {43, toRetornoEstornoProtesto, QStringLiteral("43-Estorno de Protesto/Sustação")},
        {44, toRetornoEstornoBaixaLiquidacao, QStringLiteral("44-Estorno de Baixa/Liquidação")},
        {45, toRetornoRecebimentoInstrucaoAlterarDados, QStringLiteral("45-Alteração de Dados")},
        {51, toRetornoTituloDDAReconhecidoPagador, QStringLiteral("51-Título DDA reconhecido pelo sacado")},
        {52, toRetornoTituloDDANaoReconhecidoPagador, QStringLiteral("52-Título DDA não reconhecido pelo sacado")},
        {53, toRetornoTituloDDARecusadoCIP, QStringLiteral("53-Título DDA recusado pela CIP")}};
    return v;
}

// Return occurrences of CNAB 400, with the same row form as Ocorrencias240 but its own numbering:
// settlement is 21 here and 6 there, and a refused title is 99 here and 3 there. A type known to
// one form may have no row in the other, such as toRetornoDebitoTarifas, which only the CNAB 240
// table holds.
const TabelaRetorno& Ocorrencias400()
{
    static const TabelaRetorno v = {
        {1, toRetornoRegistroConfirmado, QStringLiteral("01-Entrada Confirmada")},
        {2, toRetornoBaixado, QStringLiteral("02-Baixa Confirmada")},
        {3, toRetornoAbatimentoConcedido, QStringLiteral("03-Abatimento Concedido")},
        {4, toRetornoAbatimentoCancelado, QStringLiteral("04-Abatimento Cancelado")},
        {5, toRetornoVencimentoAlterado, QStringLiteral("05-Vencimento Alterado")},
        {6, toRetornoAlteracaoUsoCedente, QStringLiteral("06-Uso da Empresa Alterado")},
        {7, toRetornoPrazoProtestoAlterado, QStringLiteral("07-Prazo de Protesto Alterado")},
        {8, toRetornoPrazoDevolucaoAlterado, QStringLiteral("08-Prazo de Devolução Alterado")},
        {9, toRetornoDadosAlterados, QStringLiteral("09-Alteração Confirmada")},
        {10, toRetornoAlteracaoReemissaoBloquetoConfirmada, QStringLiteral("10-Alteração com Reemissão de Bloqueto Confirmada")},
        {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
         QStringLiteral("11-Alteração da Opção de Protesto para Devolução")},
        {12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
         QStringLiteral("12-Alteração da Opção de Devolução para Protesto")},
        {20, toRetornoTituloEmSer, QStringLiteral("20-Em Ser")},
        {21, toRetornoLiquidado, QStringLiteral("21-Liquidação")},
        {22, toRetornoLiquidadoEmCartorio, QStringLiteral("22-Liquidação em Cartório")},
        {23, toRetornoBaixadoPorDevolucao, QStringLiteral("23-Baixa por Devolução")},
        {24, toRetornoBaixadoFrancoPagamento, QStringLiteral("24-Baixa por Franco Pagamento")},
        {25, toRetornoBaixaPorProtesto, QStringLiteral("25-Baixa por Protesto")},
        {26, toRetornoEncaminhadoACartorio, QStringLiteral("26-Título Enviado para Cartório")},
        {27, toRetornoProtestoSustado, QStringLiteral("27-Sustação de Protesto")},
        {28, toRetornoEstornoProtesto, QStringLiteral("28-Estorno de Protesto")},
        {29, toRetornoProtestoOuSustacaoEstornado, QStringLiteral("29-Estorno de Sustação de Protesto")},
        {30, toRetornoRecebimentoInstrucaoAlterarDados, QStringLiteral("30-Alteração de Título")},
        {31, toRetornoTarifaDeManutencaoDeTitulosVencidos, QStringLiteral("31-Tarifa sobre Título Vencido")},
        {32, toRetornoOutrasTarifasAlteracao, QStringLiteral("32-Outras Tarifas de Alteração")},
        {33, toRetornoEstornoBaixaLiquidacao, QStringLiteral("33-Estorno de Baixa / Liquidação")},
        {34, toRetornoTransferenciaCarteiraEntrada, QStringLiteral("34-Transferência de Carteira/Entrada")},
        {35, toRetornoTransferenciaCarteiraBaixa, QStringLiteral("35-Transferência de Carteira/Baixa")},
        {99, toRetornoRegistroRecusado, QStringLiteral("99-Rejeição do Título")}};
    return v;
}

// Rejection reasons (both file forms), each text beginning with its code.
const Motivos& Rejeicoes()
{
    // The lambda runs once, on the first call, and its finished map becomes the constant that
    // later calls share.
    static const Motivos m = [] {
        // Kept as plain UTF-8 literals and turned into QString while the map is filled. The
        // numbering has gaps, for instance from 16 to 20, so the code is stored with each text
        // instead of being taken from its position.
        static const std::pair<int, const char*> textos[] = {
            {1, "Código do banco inválido"},
            {2, "Código do registro detalhe inválido."},
            {3, "Código do segmento inválido."},
            {4, "Código do movimento não permitido para a carteira."},
            {5, "Código de movimento inválido."},
            {6, "Tipo/número de inscrição do cedente inválidos."},
            {7, "Agência/conta/DV inválido."},
            {8, "Nosso número inválido."},
            {9, "Nosso número duplicado."},
            {10, "Carteira inválida."},
            {11, "Forma de cadastramento do título inválido."},
            {12, "Tipo de documento inválido."},
            {13, "Identificação da emissão do bloqueto inválida."},
            {14, "Identificação da distribuição do bloqueto inválida."},
            {15, "Características da cobrança incompatíveis."},
            {16, "Data de vencimento inválida."},
            {20, "Valor do título inválido."},
            {21, "Espécie do título inválida."},
            {23, "Aceite inválido."},
            {24, "Data da emissão inválida."},
            {26, "Código de juros de mora inválido."},
            {27, "Valor/taxa de juros de mora inválido."},
            {28, "Código do desconto inválido."},
            {29, "Valor do desconto maior ou igual ao valor do título."},
            {30, "Desconto a conceder não confere."},
            {32, "Valor do IOF inválido."},
            {33, "Valor do abatimento inválido."},
            {37, "Código para protesto inválido."},
            {38, "Prazo para protesto inválido."},
            {40, "Título com ordem de protesto emitida."},
            {42, "Código para baixa/devolução inválido."},
            {43, "Prazo para baixa/devolução inválido."},
            {44, "Código da moeda inválido."},
            {45, "Nome do sacado não informado."},
            {46, "Tipo/número de inscrição do sacado inválidos."},
            {47, "Endereço do sacado não informado."},
            {48, "CEP inválido."},
            {49, "CEP sem praça de cobrança (não localizado)."},
            {52, "Unidade da federação inválida."},
            {53, "Tipo/número de inscrição do sacador/avalista inválidos."},
            {57, "Código da multa inválido."},
            {58, "Data da multa inválida."},
            {59, "Valor/percentual da multa inválido."},
            {60, nullptr},
            {61, "Alteração da agência cobradora/DV inválida."},
            {62, "Tipo de impressão inválido."},
            {63, "Entrada para título já cadastrado."},
            {68, "Movimentação inválida para o título."},
            {69, "Alteração de dados inválida."},
            {70, "Apelido do cedente não cadastrado."},
            {71, "Erro na composição do arquivo."},
            {72, "Lote de serviço inválido."},
            {73, "Código do cedente inválido."},
            {74, "Cedente não pertence a cobrança eletrônica."},
            {75, "Nome da empresa inválido."},
            {76, "Nome do banco inválido."},
            {77, "Código da remessa inválido"},
            {78, "Data/hora de geração do arquivo inválida."},
            {79, "Número sequencial do arquivo inválido."},
            {80, "Versão do layout do arquivo inválida."},
            {81, "Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
            {82, "Literal ‘REMESSA-TESTE’ obrigatória para fase de testes."},
            {83, "Tipo/número de inscrição da empresa inválido."},
            {84, "Tipo de operação inválido."},
            {85, "Tipo de serviço inválido."},
            {86, "Forma de lançamento inválida."},
            {87, "Número da remessa inválido."},
            {88, "Número da remessa menor/igual que da remessa anterior."},
            {89, "Lote de serviço divergente."},
            {90, "Número sequencial do registro inválido."},
            {91, "Erro na sequência do segmento do registro detalhe."},
            {92, "Código do movimento divergente entre grupo de segmentos."},
            {93, "Quantidade de registros no lote inválida."},
            {94, "Quantidade de registros no lote divergente."},
            {95, "Quantidade de lotes do arquivo inválida."},
            {96, "Quantidade de lotes no arquivo divergente."},
            {97, "Quantidade de registros no arquivo inválida."},
            {98, "Quantidade de registros no arquivo divergente."}};
        // Counts the rows, the placeholder for 60 included, so a row lost or added by accident
        // stops the build. Change the number together with the list.
        static_assert(std::size(textos) == 78);
        Motivos r;
        // Puts the two-digit code before the text, so that 1 becomes "01-Código do banco
        // inválido". The null text of 60 is skipped here, because QString::fromUtf8 on it would
        // leave a bare "60-".
        for (const auto& [codigo, texto] : textos)
            if (texto)
                r[codigo] = ZeroFill(codigo, 2) + QLatin1Char('-') + QString::fromUtf8(texto);
        // Reason 60 runs over several lines and carries its own prefix, so it is stored after the
        // loop, in the slot the loop left out.
        r[60] = QStringLiteral("60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
                               "“Cedente não cadastrado” ou\r\n"
                               "“Agência Cedente não cadastrada ou desativada”.");
        return r;
    }();
    return m;
}

// Settlement channels, the meaning a reason code takes on when the occurrence is a write-off or a
// settlement. The codes run from 2 to 10; there is no entry for 1.
const Motivos& CanaisLiquidacao()
{
    static const Motivos m = {
        {2, QStringLiteral("02-Casas Lotéricas.")}, {3, QStringLiteral("03-Liquidação no próprio Banco.")},
        {4, QStringLiteral("04-Compensação Eletrônica.")}, {5, QStringLiteral("05-Compensação Convencional.")},
        {6, QStringLiteral("06-Outros Canais.")}, {7, QStringLiteral("07-Correspondente Não Bancário.")},
        {8, QStringLiteral("08-Em Cartório.")}, {9, QStringLiteral("09-Comandada Banco.")},
        {10, QStringLiteral("10-Comandada Cliente Arquivo.")}};
    return m;
}

// Fees and costs, the meaning a reason code takes on when the occurrence is a debit of fees.
const Motivos& Tarifas()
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
        {11, QStringLiteral("11-Custas de Edital")}};
    return m;
}

// Movement code of the CNAB 240 segments, two digits at position 16. It differs from the CNAB 400
// code for some types: dispensing interest is 31 here and 11 there, cancelling a discount is 08
// here and 32 there. A type without a case goes out as "01", the code of a registration, so a new
// instruction needs its own case.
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
    case toRemessaDispensarJuros: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Occurrence code of the CNAB 400 detail, at position 109. CodOcorrenciaToTipoRemessa is its
// reverse and has to change with it. Two types share "10", so the way back from 10 can give only
// one of them, toRemessaCancelarInstrucaoProtestoBaixa. Types without a case become "01".
QString Ocorrencia400(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa:
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case toRemessaCancelarDesconto: return QStringLiteral("32");
    default: return QStringLiteral("01");
    }
}

// Kind-of-document code of segment P (letter for letter).
QString Especie240(const QString& especie)
{
    // The code is the position in this list plus one, so the order is part of the data: "CH" gives
    // 01, "DM" 02, "DS" 04 and "PC" 22. Inserting a kind in the middle would renumber the ones
    // after it.
    static const char* const siglas[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                         "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    // The comparison is exact, with regard to case and blanks, so "dm" or "DM " finds nothing and
    // ends as "99".
    for (int i = 0; i < int(std::size(siglas)); ++i)
        if (especie == QLatin1String(siglas[i]))
            return ZeroFill(i + 1, 2);
    return QStringLiteral("99");
}

// Kind-of-document code of the CNAB 400 detail; empty for any other kind.
QString Especie400(const QString& especie)
{
    // The codes here are listed one by one because they have gaps and differ from segment P: "DM"
    // is 01 in this form and 02 there, "DS" is 12 here and 04 there.
    static const std::pair<const char*, const char*> codigos[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    for (const auto& [sigla, codigo] : codigos)
        if (especie == QLatin1String(sigla))
            return QLatin1String(codigo);
    return QString();
}

// Two digits for who issues the slip, written at positions 61 and 62 of segment P as one literal.
QString Emissao(TZUZuResponEmissao r)
{
    switch (r) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    }
    // Reached only by a value outside the four enumerators, which is then treated as issued by the
    // payee. With no default in the switch, a compiler can still warn when an enumerator is added
    // without a case.
    return QStringLiteral("22");
}

// Tells whether the agreement begins with 870. Only the first three characters count: "8700001"
// qualifies, while "0870001" reads as 87 and does not. An empty or non-numeric start falls back to
// 0 and so gives false.
bool Convenio870(const QString& convenio)
{
    return StrToIntDef(convenio.left(3), 0) == 870;
}

}  // namespace ZUZuCaixaEconomicaSICOB_

namespace sicob = ZUZuCaixaEconomicaSICOB_;

// Sets the bank's data and field sizes in the inherited members, which the layout methods below
// and the base class work from.
TZUZuCaixaEconomicaSICOB::TZUZuCaixaEconomicaSICOB(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpDiasMaximosBaixa240 = 999;  // segment P's write-off days: three digits
    fpNumero = 104;
    fpDigito = 0;
    fpNome = QStringLiteral("Caixa Economica Federal");
    // Zero is only the starting value, since the length depends on wallet and agreement.
    // LerRetorno400 sets it anew for each title it reads and has the old value put back at the
    // end.
    fpTamanhoMaximoNossoNum = 0;
    fpTamanhoAgencia = 5;
    fpTamanhoConta = 8;
    fpTamanhoCarteira = 0;
    // One entry of several lines.
    fpOrientacoesBanco.clear();
    fpOrientacoesBanco.append(QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n")
                              + QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n")
                              + QStringLiteral("Ouvidoria: 0800 725 7474\r\n")
                              + QStringLiteral("     caixa.gov.br      "));
}

QString TZUZuCaixaEconomicaSICOB::GetLocalPagamento()
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// First title of the list, or null when the list is empty. The headers pass it to
// CalcularDVCedente and MontarCampoCodigoCedente, which take their data from the payee and don't
// read the title, so null does no harm there. If either method is changed to use the title, the
// headers must deal with an empty list.
TZUZuTitulo* TZUZuCaixaEconomicaSICOB::PrimeiroTitulo() const
{
    const TListadeBoletos& lista = ZUZuBoleto()->ListadeBoletos();
    return lista.Count() > 0 ? lista[0] : nullptr;
}

// Builds the nosso número without its check digit, as the bar code, the printed field and the
// remittance use it. The wallet chooses the prefix and the width; the result has 15 digits for the
// electronic 870 agreement under "SR" and 10 in the other cases. MontarCodigoBarras tells its two
// layouts apart by that length.
QString TZUZuCaixaEconomicaSICOB::FormatarNossoNumero(TZUZuTitulo* t)
{
    const QString n = OnlyNumber(t->NossoNumero());
    const QString& carteira = t->Carteira();
    TZUZuCedente* c = Cedente();
    // Zeros, not blanks, fill the short numbers: the text goes into the bar code. A number
    // with more digits than the wallet's slot is refused, never sent as its last digits.
    const auto ultimos = [&](int largura) { return UltimosSemPerda(n, largura, QStringLiteral("O nosso número"), fpNome); };
    // Two forms of "SR". Under an 870 agreement with electronic collection the number is "8" and
    // 14 digits; otherwise it is "82" and 8 digits, so 123 becomes "8200000123".
    if (carteira == QLatin1String("SR")) {
        if (sicob::Convenio870(c->Convenio) && c->TipoCarteira == tctEletronica)
            return QStringLiteral("8") + ultimos(14);
        return QStringLiteral("82") + ultimos(8);
    }
    // "CS" has the prefix 9 and nine digits, so 123 becomes "9000000123".
    if (carteira == QLatin1String("CS"))
        return QStringLiteral("9") + ultimos(9);
    // The remaining wallets carry no prefix, and the number has all ten digits to itself: 123
    // becomes "0000000123".
    return ultimos(10);
}

// The digit is taken over the formatted number with its wallet prefix and zeros, not over the
// number as typed. Changing the wallet of a title can therefore change its digit, and
// FormatarNossoNumero's refusal of a number that is too long applies here as well.
QString TZUZuCaixaEconomicaSICOB::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    return DigitoRestoModulo11(fpModulo, FormatarNossoNumero(t));
}

// Longest nosso número for a wallet: 15 for "SR" under an 870 agreement, 10 for "CR", and
// otherwise the length of the number given. An empty number thus yields 0 in that last case, which
// is what LerRetorno400 gets, since it asks before the number has been read.
int TZUZuCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                                          const QString& Convenio)
{
    if (sicob::Convenio870(Convenio) && Carteira == QLatin1String("SR"))
        return 15;
    if (Carteira == QLatin1String("CR"))
        return 10;
    return int(NossoNumero.size());
}

// Check digit of the payee code, in two variants that the layouts place in different fields. With
// agency "01234" and code "87000012345", the variant with the agency works on "1234" and
// "87000012345", the other on the last eight digits, "00012345". The title parameter is unnamed
// because nothing is read from it; callers may pass null.
QString TZUZuCaixaEconomicaSICOB::CalcularDVCedente(TZUZuTitulo*, bool UsaAgencia)
{
    TZUZuCedente* c = Cedente();
    const QString digitos = UsaAgencia ? c->Agencia().right(4) + c->CodigoCedente.right(11) : c->CodigoCedente.right(8);
    return DigitoModulo11Padrao(fpModulo, digitos);
}

// One digit over the agency and the account together. The width matters although it adds only
// zeros: they stand between agency and account, so the agency digits move to other weights of the
// modulo 11 sum. Agency "01234" and account "00012345" make 13 digits in the short form and 17 in
// the long one. The CNAB 240 headers use the short form, segment P the long one.
QString TZUZuCaixaEconomicaSICOB::CalcularDVAgenciaConta(bool CurtaConta)
{
    TZUZuCedente* c = Cedente();
    return DigitoModulo11Padrao(fpModulo, c->Agencia() + PadLeft(c->CodigoCedente.right(8), CurtaConta ? 8 : 12, QLatin1Char('0')));
}

// Numeric wallet code of the CNAB 400 detail. Anything other than "CR", "SR" or "DE" becomes 11,
// the code for which GerarRegistroTransacao400 sends no nosso número, so "CS" ends there too.
int TZUZuCaixaEconomicaSICOB::CarteiraToCodigo(const QString& Carteira) const
{
    if (Carteira == QLatin1String("CR"))
        return 12;
    if (Carteira == QLatin1String("SR"))
        return 14;
    if (Carteira == QLatin1String("DE"))
        return 41;
    return 11;
}

QString TZUZuCaixaEconomicaSICOB::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return FormatarNossoNumero(t) + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

// Payee code as agency, operation, account and check digit. With agency "1234" and code
// "87000012345" it reads "1234.870.00012345-" and then the digit. The CNAB 400 records strip the
// punctuation from this text and are left with 4 + 3 + 8 + 1 = 16 digits, the exact width of their
// field, so a change to this format also changes the files.
QString TZUZuCaixaEconomicaSICOB::MontarCampoCodigoCedente(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString& codigo = c->CodigoCedente;
    const QString operacao = codigo.size() <= 11 ? codigo.left(3) : codigo.mid(codigo.size() - 10, 3);
    return c->Agencia().right(4) + QLatin1Char('.') + operacao + QLatin1Char('.') + codigo.right(8) + QLatin1Char('-')
        + CalcularDVCedente(t, true);
}

// Puts together the bank's 25-digit free field and hands it to CodigoBarrasComDigito, which
// supplies the rest of the code.
QString TZUZuCaixaEconomicaSICOB::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString nn = FormatarNossoNumero(t);
    // Padded to 11 because the free field has fixed positions; a shorter payee code would
    // otherwise shift the digits and shorten the field.
    const QString codigo11 = PadLeft(c->CodigoCedente.right(11), 11, QLatin1Char('0'));
    // Both layouts come to 25 digits with a four-digit agency. A 10-digit number gives 10 + 4 +
    // 11. The 15-digit one gives 5 + 4 + 2 + 14: only the last five digits of the payee code fit,
    // and the leading 8 of the number is left out by right(14).
    const QString livre = nn.size() <= 11 ? nn + c->Agencia().right(4) + codigo11
                                          : codigo11.right(5) + c->Agencia().right(4) + QStringLiteral("87") + nn.right(14);
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// Reads a remittance code back into its type, by the CNAB 400 numbering in either layout: 7 is the
// change of the participant's control, not the granting of a discount as in Movimento240. An
// unknown code counts as a registration, just as Ocorrencia400 writes an unknown type as "01".
TZUZuTipoOcorrencia TZUZuCaixaEconomicaSICOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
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

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuCaixaEconomicaSICOB::GerarRegistroHeader240(int NumeroRemessa)
{
    // Everything below comes from the payee; the title list serves only to supply an argument for
    // the check digit.
    TZUZuCedente* c = Cedente();
    TZUZuTitulo* primeiro = PrimeiroTitulo();
    const QString insc = TipoPessoa(c->TipoInscricao(), "1", "2", "9");
    const QString cnpj = OnlyNumber(c->CNPJCPF());
    const QString agencia4 = OnlyNumber(c->Agencia().right(4));
    const QString codigo11 = PadRight(c->CodigoCedente, 11, QLatin1Char('0'));
    const QString conta12 = PadLeft(c->CodigoCedente.right(8), 12, QLatin1Char('0'));
    const QString dvComAgencia = CalcularDVCedente(primeiro, true);
    const QString dvSemAgencia = CalcularDVCedente(primeiro, false);
    const QString dvAgenciaConta = CalcularDVAgenciaConta(true);
    const QString agDigito = ZeroFill(c->AgenciaDigito, 1);
    // Taken once, so that the dates of both headers and the time agree even if the file is written
    // around midnight.
    const QDateTime agora = Clock::Now();

    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, cnpj).number(33, 4, agencia4).number(37, 11, codigo11).literal(48, dvComAgencia)
        .blanks(49, 4).number(53, 5, OnlyNumber(c->Agencia())).text(58, 1, agDigito).number(59, 12, conta12)
        .literal(71, dvSemAgencia).literal(72, dvAgenciaConta).text(73, 30, c->Nome)
        .text(103, 40, QStringLiteral("CAIXA ECONOMICA FEDERAL")).literal(143, QStringLiteral("1"))
        .date(144, 8, agora.date(), QStringLiteral("ddMMyyyy")).text(152, 6, agora.time().toString(QStringLiteral("HHmmss")))
        .number(158, 6, NumeroRemessa).literal(164, QStringLiteral("030")).literal(167, QStringLiteral("00000"))
        .blanks(172, 20)
        .text(192, 20, ZUZuBoleto()->Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"))
        .blanks(212, 29);

    // Repeats the payee block of the file header one position further to the right, because the
    // registration number has 15 digits here and 14 there: the agency starts at 34 instead of 33,
    // the name at 74 instead of 73. A field changed in one header usually has its counterpart in
    // the other.
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).literal(12, QStringLiteral("00"))
        .literal(14, QStringLiteral("020")).blanks(17, 1).literal(18, insc).number(19, 15, cnpj).number(34, 4, agencia4)
        .number(38, 11, codigo11).literal(49, dvComAgencia).blanks(50, 4).number(54, 5, OnlyNumber(c->Agencia()))
        .text(59, 1, agDigito).number(60, 12, conta12).literal(72, dvSemAgencia).literal(73, dvAgenciaConta)
        .text(74, 30, c->Nome).blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).literal(200, QStringLiteral("00000000")).blanks(208, 33);
    // Both records are returned as one text with a line break inside, and so count as one entry of
    // the remittance list. GerarRegistroTrailler240 relies on that for its totals.
    return a.toString() + CRLF + l.toString();
}

// Writes segments P, Q and R of a title and returns them as one text. All three are written for
// each title, even when R has no fine to report, because the sequence numbers here and the totals
// in the trailer assume three records per title.
QString TZUZuCaixaEconomicaSICOB::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // Three records precede this title for each one before it in the list, so the title at index 1
    // gets the numbers 4, 5 and 6. The number follows the position in the list, not the order of
    // the calls, so titles have to be written in list order.
    const int base = 3 * IndiceTitulo(ZUZuBoleto(), t);
    const QString mov = sicob::Movimento240(t->OcorrenciaOriginal.Tipo);
    const QDate venc = t->Vencimento();
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // Protest and write-off count only when their date lies after the due date. A missing date, or
    // one on or before the due date, is written as the code for none with zero days.
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > venc;
    const bool baixa = t->DataBaixa().isValid() && t->DataBaixa() > venc;
    // The days are checked against the limit set in the constructor before any record is built,
    // since the field at 225 holds three digits.
    if (baixa)
        TZUZuTitulo::ExigirPrazoBaixa(int(DiasEntre(venc, t->DataBaixa())), fpDiasMaximosBaixa240);
    // Common start of the three segments, positions 1 to 17: bank, batch, record type 3, sequence
    // number, segment letter and movement code. Sharing it keeps the movement code the same in all
    // segments of a title.
    auto inicio = [&](FixedRecord& r, int numero, const char* segmento) {
        r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
            .number(9, 5, base + numero).literal(14, QLatin1String(segmento)).blanks(15, 1).literal(16, mov);
    };

    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    inicio(p, 1, "P");
    // The field at 47 takes ten digits of the nosso número plus its check digit, 11 in all.
    // Interest without a start date of its own runs from the day after the due date, while without
    // interest or a discount the matching date is empty. Amounts are in centavos, so 150.00 goes
    // out as 15000. The document number stands in when SeuNumero is blank, which keeps the field
    // usable for matching. With a due date of 10 May and protest on 15 May, position 221 is "1"
    // and the days are 5.
    p.number(18, 5, OnlyNumber(c->Agencia())).text(23, 1, ZeroFill(c->AgenciaDigito, 1))
        .number(24, 12, PadLeft(c->CodigoCedente.right(8), 12, QLatin1Char('0')))
        .literal(36, CalcularDVCedente(PrimeiroTitulo(), false)).literal(37, CalcularDVAgenciaConta(false)).blanks(38, 9)
        .text(47, 11, PadLeft(FormatarNossoNumero(t) + CalcularDigitoVerificador(t), 11, QLatin1Char('0')))
        .literal(58, QStringLiteral("1")).literal(59, QStringLiteral("1")).literal(60, QStringLiteral("2"))
        .literal(61, sicob::Emissao(c->ResponEmissao)).text(63, 11, t->NumeroDocumento).blanks(74, 4)
        .date(78, 8, venc, QStringLiteral("ddMMyyyy")).number(86, 15, Centavos(t->ValorDocumento))
        .literal(101, QStringLiteral("00000")).literal(106, QStringLiteral("0")).text(107, 2, sicob::Especie240(t->EspecieDoc))
        .literal(109, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).literal(118, juros ? QStringLiteral("1") : QStringLiteral("0"))
        .date(119, 8, juros ? (t->DataMoraJuros.isValid() ? t->InicioJuros() : venc.addDays(1)) : QDate(),
              QStringLiteral("ddMMyyyy"))
        .number(127, 15, Centavos(t->ValorMoraJuros)).literal(142, desconto ? QStringLiteral("1") : QStringLiteral("0"))
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, Centavos(t->ValorDesconto)).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento))
        .text(196, 25, t->SeuNumero.trimmed().isEmpty() ? t->NumeroDocumento : t->SeuNumero)
        .literal(221, protesto ? QStringLiteral("1") : QStringLiteral("3"))
        .number(222, 2, protesto ? DiasEntre(venc, t->DataProtesto()) : 0)
        .literal(224, baixa ? QStringLiteral("1") : QStringLiteral("2")).number(225, 3, baixa ? DiasEntre(venc, t->DataBaixa()) : 0)
        .literal(228, QStringLiteral("09")).blanks(230, 10).blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    // A guarantor counts as present with either a name or a document number. The document is
    // tested by its digits, so one holding only punctuation is taken as absent. Without a
    // guarantor the type at 154 is "0".
    const bool avalista = !av.NomeAvalista.trimmed().isEmpty() || !OnlyNumber(av.CNPJCPF).isEmpty();
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    inicio(q, 2, "Q");
    q.literal(18, TipoPessoa(s.Pessoa, "1", "2", "9")).number(19, 15, OnlyNumber(s.CNPJCPF)).text(34, 40, s.NomeSacado)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 8, OnlyNumber(s.CEP)).text(137, 15, s.Cidade).text(152, 2, s.UF)
        .literal(154, avalista ? TipoPessoa(av.Pessoa, "1", "2", "9") : QStringLiteral("0"))
        .number(155, 15, OnlyNumber(av.CNPJCPF)).text(170, 40, av.NomeAvalista).blanks(210, 3).blanks(213, 20)
        .blanks(233, 8);

    // PercentualMulta holds either a percentage or a fixed amount; MultaValorFixo says which, and
    // position 66 passes that on as "2" or "1". The value goes out in hundredths, so 2.00 becomes
    // 200 in both cases. If the fine has no date, it starts on the day after the due date.
    const bool multa = t->PercentualMulta > 0;
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    inicio(r, 3, "R");
    r.blanks(18, 48)
        .literal(66, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        .date(67, 8, multa ? (t->DataMulta.isValid() ? t->DataMulta : venc.addDays(1)) : QDate(), QStringLiteral("ddMMyyyy"))
        .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 10).blanks(100, 40).blanks(140, 40)
        .blanks(180, 61);
    return p.toString() + CRLF + q.toString() + CRLF + r.toString();
}

// Closes the batch and the file. The list must hold the header entry and one entry per title at
// this point, and nothing else.
QString TZUZuCaixaEconomicaSICOB::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // The list has one entry for the two headers and one for each title's three segments. With two
    // titles there are 3 entries: the batch has 3 * 3 - 1 = 8 records (its header, six segments,
    // its trailer) and the file 3 * 3 + 1 = 10, with the file header and file trailer added.
    const int entradas = int(ARemessa.size());
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, 3 * entradas - 1).literal(24, QStringLiteral("000000")).zeros(30, 17).blanks(47, 6).blanks(53, 17)
        .literal(70, QStringLiteral("000000")).zeros(76, 17).blanks(93, 6).blanks(99, 17).blanks(116, 8).blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, 3 * entradas + 1).blanks(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuCaixaEconomicaSICOB::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // The payee field takes the digits of the printed form, 16 for an 11-digit payee code, and the
    // details repeat it in the same way.
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 16, OnlyNumber(MontarCampoCodigoCedente(PrimeiroTitulo()))).blanks(43, 4).text(47, 30, c->Nome)
        .number(77, 3, fpNumero).text(80, 15, QStringLiteral("C ECON FEDERAL")).date(95, 6, Clock::Today(), QStringLiteral("ddMMyy"))
        .blanks(101, 289).number(390, 5, NumeroRemessa).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Adds one detail record for the title. Besides writing to the list it may change the title
// itself, through Instrucao1.
void TZUZuCaixaEconomicaSICOB::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    const QDate venc = t->Vencimento();
    const int carteira = CarteiraToCodigo(t->Carteira());
    QString nossoNumero;
    QString digito;
    // Wallet 11, and wallet 12 when the payee does not issue the slip, go out with ten zeros and a
    // blank digit in place of a number. For a "CR" title this means that ResponEmissao decides
    // whether the number on the title reaches the file.
    if (carteira == 11 || (carteira == 12 && c->ResponEmissao != tbCliEmite)) {
        nossoNumero = QString(10, QLatin1Char('0'));
        digito = QStringLiteral(" ");
    } else {
        nossoNumero = FormatarNossoNumero(t);
        digito = CalcularDigitoVerificador(t);
        // The detail holds ten positions: the fifteen of the electronic 870 wallet are
        // refused rather than sent as their first ten.
        NumeroSemPerda(nossoNumero, 10, QStringLiteral("O nosso número"), fpNome);
    }
    // The same test as in the CNAB 240 segments: the protest date has to lie after the due date.
    const bool protesto = t->DataProtesto().isValid() && t->DataProtesto() > venc;
    // Without protest the first instruction is replaced by "07", whatever the caller had set. The
    // new value stays on the title after the record is written, so code that reads Instrucao1
    // later finds it there.
    if (!protesto)
        t->Instrucao1 = QStringLiteral("07");
    // Three cases for the six positions at 174: zeros without a discount, the date as ddMMyy when
    // it is valid and later than 1 January 2000, and "777777" for a discount without such a date.
    QString dataDesconto = QStringLiteral("000000");
    if (Positivo(t->ValorDesconto))
        dataDesconto = t->DataDesconto.isValid() && t->DataDesconto > QDate(2000, 1, 1)
            ? t->DataDesconto.toString(QStringLiteral("ddMMyy")) : QStringLiteral("777777");
    // Unlike segment P, this record has no fallback to the day after the due date: the interest
    // date is filled only when an amount and a date of its own are both present.
    const bool dataJuros = Positivo(t->ValorMoraJuros) && t->DataMoraJuros.isValid();
    const TZUZuSacado& s = t->Sacado;

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // An agreement longer than six characters makes this a record of type 7, a shorter one type 1;
    // LerRetorno400 accepts both. The payer counts as a company unless marked as a natural person.
    // Mensagem is tested before its first line is taken, because first() needs a non-empty list.
    // The sequence number is the size of the list plus one: each record is one entry here, so the
    // first title after the header gets 2.
    d.literal(1, c->Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1"))
        .literal(2, TipoPessoa(c->TipoInscricao(), "01", "02", "99")).number(4, 14, OnlyNumber(c->CNPJCPF()))
        .number(18, 16, OnlyNumber(MontarCampoCodigoCedente(t))).blanks(34, 2).literal(36, QStringLiteral("00"))
        .text(38, 25, t->SeuNumero).textRight(63, 10, nossoNumero).text(73, 1, digito).blanks(74, 3)
        .text(77, 30, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first()).number(107, 2, carteira)
        .literal(109, sicob::Ocorrencia400(t->OcorrenciaOriginal.Tipo)).text(111, 10, t->NumeroDocumento)
        .date(121, 6, venc, QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento))
        .literal(140, QStringLiteral("104")).literal(143, QStringLiteral("00000")).text(148, 2, ZeroFill(sicob::Especie400(t->EspecieDoc), 2))
        .literal(150, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1, 2))
        .text(159, 2, ZeroFill(t->Instrucao2, 2)).number(161, 13, Centavos(t->ValorMoraJuros)).literal(174, dataDesconto)
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).literal(219, s.Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QLatin1Char(' ') + s.Complemento.trimmed())
        .text(315, 12, s.Bairro).textRight(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade.trimmed()).text(350, 2, s.UF)
        .date(352, 6, dataJuros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyy")).number(358, 10, MultaEmCentavos(t))
        .text(368, 22, s.NomeSacado).literal(390, QStringLiteral("00"))
        .number(392, 2, protesto ? DiasEntre(venc, t->DataProtesto()) : 0).literal(394, QStringLiteral("1"))
        .number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
}

// Has to come after the last detail, since the trailer is built from the list as it stands at the
// call.
void TZUZuCaixaEconomicaSICOB::GerarRegistroTrailler400(QStringList& ARemessa)
{
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuCaixaEconomicaSICOB::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    // Position 143 tells the direction of the file. GerarRegistroHeader240 writes "1" there, so a
    // remittance loaded by mistake is turned away before anything has been changed.
    if (Campo(h, 143, 1) != QLatin1String("2"))
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);
    const DatasDoArquivo datas;

    // These columns match the header this class writes: agency at 53, account in 12 positions from
    // 59, of which the last eight start at 63, and the agency and account digit at 72.
    const QString agencia = Campo(h, 53, 5).trimmed();
    const QString conta = Campo(h, 63, 8).trimmed();
    const QString digitoConta = Campo(h, 72, 1);
    const QString nome = Campo(h, 73, 30).trimmed();
    b->DataArquivo = datas.DDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);

    // A file with a single line has no batch header; the empty text stands in, so that the reads
    // below don't go past the end of the list.
    const QString lote = ARetorno.size() > 1 ? ARetorno[1] : QString();
    // A date field of zeros means no credit date, and the value already held is kept.
    if (Inteiro(lote, 200, 8) != 0)
        b->DataCreditoLanc = datas.DDMMAAAA(lote, 200);
    // The kind of the file's payee only chooses where its number is read; the payee
    // itself changes only when it is to be read from the file.
    const TZUZuPessoa tipo = Inteiro(lote, 18, 1) == 1 ? pFisica : pJuridica;
    // The field has 15 digits from 19 to 33, filled with zeros on the left. A company's number is
    // its last 14; a person's is its last 11, which begin at 23. Reading the whole field would
    // leave extra zeros in front.
    const QString inscricao = tipo == pJuridica ? Campo(lote, 19, 15).trimmed().right(14) : Campo(lote, 23, 11).trimmed().right(11);

    // The comparison comes before the payee is overwritten and the title list cleared. Further
    // down, the payee would already hold the file's own data and the check would mean nothing.
    ValidarDadosRetorno(agencia, conta, inscricao, false);
    if (b->LeCedenteRetorno) {
        c->setTipoInscricao(tipo);
        c->Nome = nome;
        c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(conta);
        c->ContaDigito = digitoConta;
    }

    // The titles from the file replace the ones held so far; they are not added to them.
    b->ListadeBoletos().Clear();
    // The title opened by the latest segment T. The segment U that follows has no title number
    // read from it, so it is matched by order alone, and a U before the first T is ignored.
    TZUZuTitulo* t = nullptr;
    // Leaves out the first and last lines, the header and trailer of the file. Lines in between
    // that hold neither T nor U at position 14, such as those of the batch, fall through without
    // effect.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            // The nosso número with its wallet prefix, as the remittance wrote it.
            t->setNossoNumero(Campo(l, 47, 10));
            t->SeuNumero = Campo(l, 59, 11);
            t->NumeroDocumento = Campo(l, 106, 25);
            // Has to be read before the reason, because the occurrence type chooses the table in
            // which the reason is looked up.
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            const QString motivo = Campo(l, 214, 2);
            // Blank and "00" both mean that there is no reason. Code and text are appended
            // together, so the same index in both lists belongs to the same reason. A code that is
            // not a number is looked up as 0 and does not stop the reading.
            if (!motivo.trimmed().isEmpty() && motivo.trimmed() != QLatin1String("00")) {
                t->MotivoRejeicaoComando.append(motivo);
                t->DescricaoMotivoRejeicaoComando.append(
                    CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, StrToIntDef(motivo, 0)));
            }
            const QDate venc = datas.DDMMAAAA(l, 74);
            // An invalid date leaves the due date of the new title as it is.
            if (venc.isValid())
                t->setVencimento(venc);
            t->ValorDocumento = Valor(l, 82, 15);
            t->ValorDespesaCobranca = Valor(l, 199, 15);
        } else if (t && segmento == QLatin1String("U")) {
            // Zeros stand for a date that was not given; the field is then left unset.
            if (Inteiro(l, 138, 8) != 0)
                t->DataOcorrencia = datas.DDMMAAAA(l, 138);
            if (Inteiro(l, 146, 8) != 0)
                t->DataCredito = datas.DDMMAAAA(l, 146);
            // Amounts of 15 positions each, one after the other from 18. The one from 93 to 107 is
            // not read, which is why the offsets jump from 78 to 108.
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorRecebido = Valor(l, 78, 15);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
        }
    }
}

// Reads a CNAB 400 return, where each title is a single detail line. The order is as in
// LerRetorno240: bank check, payee, then titles. At least one line is required.
void TZUZuCaixaEconomicaSICOB::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);
    const DatasDoArquivo datas;

    const QString nome = Campo(h, 47, 30).trimmed();
    // Here the agency, its digit, the account and its digit stand next to each other from 27 to
    // 40.
    const QString agencia = Campo(h, 27, 4).trimmed();
    const QString digitoAgencia = Campo(h, 31, 1);
    const QString conta = Campo(h, 32, 8).trimmed();
    const QString digitoConta = Campo(h, 40, 1);
    const QString codigo = Campo(h, 150, 7);
    b->NumeroArquivo = Inteiro(h, 101, 7);
    b->DataArquivo = datas.DDMMAA(h, 95);

    // The header carries the last four digits of the payee's five-digit agency.
    ValidarDadosRetorno(AgenciaComoCedente(agencia, c->Agencia()), conta, QString(), false);
    // Only with this flag does the file overwrite the payee. Here the payee code is replaced as
    // well, with the seven positions from 150.
    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        c->setAgencia(agencia);
        c->AgenciaDigito = digitoAgencia;
        c->setConta(conta);
        c->ContaDigito = digitoConta;
        c->CodigoCedente = codigo;
    }

    // Each detail sizes the nosso número by its wallet; the size the caller had comes
    // back when the reading ends, on an error too.
    GuardaTamanhoNossoNumero guarda(this);
    b->ListadeBoletos().Clear();
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString tipoRegistro = Campo(l, 1, 1);
        // Types 7 and 1 are the two that GerarRegistroTransacao400 can write; other lines between
        // header and trailer create no title.
        if (tipoRegistro != QLatin1String("7") && tipoRegistro != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->setCarteira(Campo(l, 107, 2));
        // Must come before the nosso número is stored further down. The wallet is therefore set
        // first, as the size is worked out from it.
        fpTamanhoMaximoNossoNum = CalcularTamMaximoNossoNumero(t->Carteira(), QString(), c->Convenio);
        t->SeuNumero = Campo(l, 39, 25);
        t->NumeroDocumento = Campo(l, 117, 10);
        const int ocorrencia = Inteiro(l, 109, 2);
        t->OcorrenciaOriginal.LerCodigo(ocorrencia);
        // Only occurrences 2 to 10 have their reason read from position 87. For 2, the write-off
        // in the CNAB 400 table, the reason is a settlement channel, so "08" gives "08-Em
        // Cartório.".
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            // Read strictly; code and text are added together so the lists stay in step.
            const QString motivo = Campo(l, 87, 2);
            const QString texto = CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, StrToIntStrict(motivo));
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(texto);
        }
        t->DataOcorrencia = datas.DDMMAA(l, 111);
        const QDate venc = datas.DDMMAA(l, 147);
        // As in the other reader, an unreadable due date does not overwrite the one on the title.
        if (venc.isValid())
            t->setVencimento(venc);
        t->ValorDocumento = Valor(l, 153, 13);
        LerValoresDetalhe400(t, l);
        // The ten positions of the number as the detail was sent; its check digit follows at 073.
        t->setNossoNumero(Campo(l, 63, 10));
        t->setCarteira(Campo(l, 107, 2));
        t->ValorDespesaCobranca = Valor(l, 182, 7);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        if (Inteiro(l, 176, 6) != 0)
            t->DataCredito = datas.DDMMAA(l, 294);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuCaixaEconomicaSICOB::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TipoDoCodigo(ZUZuBoleto()->LayoutRemessa == c240 ? sicob::Ocorrencias240() : sicob::Ocorrencias400(), CodOcorrencia);
}

// Reverse of CodOcorrenciaToTipo, with the table chosen in the same way. The code of one type
// depends on the layout: a settlement is 6 in CNAB 240 and 21 in CNAB 400.
QString TZUZuCaixaEconomicaSICOB::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    return CodigoDoTipo(ZUZuBoleto()->LayoutRemessa == c240 ? sicob::Ocorrencias240() : sicob::Ocorrencias400(), TipoOcorrencia);
}

QString TZUZuCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    return DescricaoDoTipo(ZUZuBoleto()->LayoutRemessa == c240 ? sicob::Ocorrencias240() : sicob::Ocorrencias400(), TipoOcorrencia);
}

// The same number has a different meaning for each group of occurrences, so the type picks the
// table first. Code 3 is an invalid segment for a refused title, a settlement at the bank itself
// for a paid one, and the fee for stopping a protest for a debit of fees. Types without a case
// have no reason table and give an empty text.
QString TZUZuCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    switch (t) {
    case toRetornoAlteracaoOutrosDadosRejeitada:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: return TextoDoMotivo(&sicob::Rejeicoes(), CodMotivo);
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: return TextoDoMotivo(&sicob::CanaisLiquidacao(), CodMotivo);
    case toRetornoDebitoTarifas: return TextoDoMotivo(&sicob::Tarifas(), CodMotivo);
    default: return QString();
    }
}
