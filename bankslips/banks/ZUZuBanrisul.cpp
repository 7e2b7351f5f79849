/*
 * Builds and reads the collection files of bank 41, Banrisul: the bar code and printed fields of a
 * slip, CNAB 400 and CNAB 240 remittances, and the return files of both forms. A remittance is
 * made by calling header, one transaction per title, then trailer; the header clears the running
 * totals and counters that the transactions raise and the trailer prints. Record positions count
 * from 1. The readers check the bank and the payee before they empty the slip list, then turn
 * record lines into titles. Occurrence and reason codes go through lookup tables, picked by file
 * form and by occurrence type.
 */
#include "bankslips/banks/ZUZuBanrisul.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBanrisul {

// Occurrence codes whose meaning belongs to the CNAB 240 form. They stay apart from Pares400
// because the same number can differ: 25 is a write-off after protest here, but a return of the
// title there, where the protest write-off is 40. The static local is built on the first call and
// lives until the program ends, so callers may keep its address.
const TabelaOcorrencias& Pares240()
{
    static const TabelaOcorrencias v = {
        {4, toRetornoTransferenciaCarteira}, {5, toRetornoReembolsoDevolucaoDescontoVendor}, {9, toRetornoBaixado},
        {11, toRetornoTituloEmSer}, {15, toRetornoProtestoImediatoFalencia},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, toRetornoReservado}, {25, toRetornoBaixaPorProtesto},
        {26, toRetornoInstrucaoRejeitada}, {27, toRetornoDadosAlterados}, {28, toRetornoDebitoTarifas},
        {30, toRetornoAlteracaoDadosRejeitados}};
    return v;
}

// Occurrence codes whose meaning belongs to the CNAB 400 form. Each type appears once, so the
// reverse lookup from type to code has a single answer. A code added here must not already be in
// ParesComuns, since the two tables are handed to the lookup together.
const TabelaOcorrencias& Pares400()
{
    static const TabelaOcorrencias v = {
        {4, toRetornoBaixaLiquidadoEdital}, {7, toRetornoLiquidadoParcialmente}, {8, toRetornoLiquidadoSaldoRestante},
        {10, toRetornoBaixadoInstAgencia}, {15, toRetornoLiquidadoEmCartorio}, {16, toRetornoDadosAlterados},
        {18, toRetornoAlteracaoInstrucao}, {21, toRetornoAguardandoAutorizacaoProtestoEdital},
        {22, toRetornoProtestoSustado}, {25, toRetornoBaixadoPorDevolucao}, {26, toRetornoDevolvidoPeloCartorio},
        {30, toRetornoCobrancaCreditar}, {31, toRetornoTransitoPagoCartorio},
        {32, toRetornoReembolsoTransferenciaDescontoVendor}, {33, toRetornoReembolsoDevolucaoDescontoVendor},
        {34, toRetornoReembolsoNaoEfetuado}, {40, toRetornoBaixaPorProtesto}, {41, toRetornoDespesasProtesto},
        {42, toRetornoRecebimentoInstrucaoAlterarDados}, {43, toRetornoRelacaoDeTitulos},
        {44, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos}, {45, toRetornoSustacaoEnvioCartorio},
        {46, toRetornoDebitoTarifas}, {47, toRetornoPagadorDDA}, {68, toRetornoAcertoDadosRateioCredito},
        {69, toRetornoCancelamentoDadosRateio}};
    return v;
}

// Codes with the same meaning in both forms. None of them occurs in Pares240 or Pares400, so it
// makes no difference which table is searched first; keep it that way when adding one.
const TabelaOcorrencias& ParesComuns()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {6, toRetornoLiquidado},
        {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado},
        {19, toRetornoRecebimentoInstrucaoProtestar}, {20, toRetornoInstrucaoCancelada}, {23, toRetornoEntradaEmCartorio}};
    return v;
}

// Display texts for CNAB 240, keyed by code number. The text already starts with its two-digit
// code, so a caller must not put the number in front again.
const TabelaTextos& Textos240()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02–Entrada Confirmada")},
        {3, QStringLiteral("03–Entrada Rejeitada")},
        {4, QStringLiteral("04–Reembolso e Transf. ou Transf. de Carteira")},
        {5, QStringLiteral("05–Reembolso e Devolucao Desconto e Vendor")},
        {6, QStringLiteral("06–Liquidação")},
        {9, QStringLiteral("09–Baixa")},
        {11, QStringLiteral("11–Títulos em Carteira (em ser)")},
        {12, QStringLiteral("12–Confirmação Recebimento Instrução de Abatimento")},
        {13, QStringLiteral("13–Confirmação Recebimento Instrução de Cancelamento Abatimento")},
        {14, QStringLiteral("14–Confirmação Recebimento Instrução Alteração de Vencimento")},
        {15, QStringLiteral("15–Confirmação de Protesto Imediato por Falencia")},
        {17, QStringLiteral("17–Liquidação Após Baixa ou Liquidação Título Não Registrado")},
        {19, QStringLiteral("19–Confirmação Recebimento Instrução de Protesto")},
        {20, QStringLiteral("20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto")},
        {23, QStringLiteral("23–Remessa a Cartório")},
        {24, QStringLiteral("24–Reservado")},
        {25, QStringLiteral("25–Protestado e Baixado")},
        {26, QStringLiteral("26–Instrução Rejeitada")},
        {27, QStringLiteral("27–Confirmação do Pedido de Alteração de Outros Dados")},
        {28, QStringLiteral("28–Débito de Tarifas/Custo")},
        {30, QStringLiteral("30–Alteração de Dados Rejeitada")}};
    return m;
}

// Display texts for CNAB 400, keyed by code number. They can't be merged with Textos240: code 4 is
// a title settled by public notice here and a change of wallet there.
const TabelaTextos& Textos400()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02–Confirmação de entrada")},
        {3, QStringLiteral("03–Entrada Rejeitada")},
        {4, QStringLiteral("04-Baixa de Título Liquidado por Edital")},
        {6, QStringLiteral("06-Liquidação Normal")},
        {7, QStringLiteral("07-Liquidação Parcial")},
        {8, QStringLiteral("08-Baixa por Pagamento, Liquidação pelo Saldo")},
        {9, QStringLiteral("09-Devolução Automática")},
        {10, QStringLiteral("10-Baixado Conforme Instruções")},
        {11, QStringLiteral("11-Arquivo Levantamento")},
        {12, QStringLiteral("12-Concessão de Abatimento")},
        {13, QStringLiteral("13-Cancelamento de Abatimento")},
        {14, QStringLiteral("14-Vencimento Alterado")},
        {15, QStringLiteral("15-Pagamento em Cartório")},
        {16, QStringLiteral("16-Alteração de Dados")},
        {18, QStringLiteral("18-Alteração de Instruções")},
        {19, QStringLiteral("19-Confirmação de Instrução Protesto")},
        {20, QStringLiteral("20-Confirmação de Instrução para Sustar Protesto")},
        {21, QStringLiteral("21-Aguardando Autorização para Protesto por Edital")},
        {22, QStringLiteral("22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório")},
        {23, QStringLiteral("23-Confirmação da Entrada em Cartório")},
        {25, QStringLiteral("25-Devolução, Liquidado Anteriormente")},
        {26, QStringLiteral("26-Devolvido pelo Cartório - Erro de Informação")},
        {30, QStringLiteral("30-Cobrança a Creditar")},
        {31, QStringLiteral("31-Título em Trânsito pago em Cartório")},
        {32, QStringLiteral("32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia")},
        {33, QStringLiteral("33-Reembolso e Devolução Desconto e Vendor")},
        {34, QStringLiteral("34-Reembolso não Efetuado por Falta de Saldo")},
        {40, QStringLiteral("40-Baixa de Títulos Protestados")},
        {41, QStringLiteral("41-Despesas de Aponte")},
        {42, QStringLiteral("42-Alteração de Título")},
        {43, QStringLiteral("43-Relação de Títulos")},
        {44, QStringLiteral("44-Manutenção Mensal")},
        {45, QStringLiteral("45-Sustação de Cartório e Envio de Título a Cartório")},
        {46, QStringLiteral("46-Fornecimento de Formulário Pré-Impresso")},
        {47, QStringLiteral("47-Confirmação de Entrada-Pagador DDA")},
        {68, QStringLiteral("68-Acerto dos Dados do Rateio de Crédito")},
        {69, QStringLiteral("69-Cancelamento dos Dados do Rateio")}};
    return m;
}

// Reasons for a write-off. Keys are integers, so the letter code AA, which also belongs to this
// occurrence, is answered in CodMotivoRejeicaoToDescricao before this table is used.
const Motivos& MotivosBaixa()
{
    static const Motivos m = {{9, QStringLiteral("Comandado Banco")}, {10, QStringLiteral("Comandado cliente Arquivo")},
                              {11, QStringLiteral("Comandado cliente On-Line")}, {12, QStringLiteral("Decurso prazo - cliente")}};
    return m;
}

// Reasons for a fee charge. Its numbers overlap those of the other reason tables: 9 is the cost of
// stopping a protest here and a write-off ordered by the bank in MotivosBaixa, so a reason number
// means nothing without its occurrence type.
const Motivos& MotivosTarifas()
{
    static const Motivos m = {
        {1, QStringLiteral("Tarifa de extrato de posição")}, {2, QStringLiteral("Tarifa de manutenção de título vencido")},
        {3, QStringLiteral("Tarifa de sustação e envio para cartório")}, {4, QStringLiteral("Tarifa de protesto")},
        {5, QStringLiteral("Tarifa de outras instruções")},
        {6, QStringLiteral("Tarifa de outras ocorrências(Registro/Liquidação)")},
        {7, QStringLiteral("Tarifa de envio de duplicata ao sacado")}, {8, QStringLiteral("Custas de protesto")},
        {9, QStringLiteral("Custas de Sustação de Protesto")}, {10, QStringLiteral("Custas do cartório distribuidor")},
        {11, QStringLiteral("Reservado")}};
    return m;
}

// Reasons for a settlement, telling how or where the title was paid. The ordinary settlement and
// the one after write-off or without registration share this table.
const Motivos& MotivosLiquidacao()
{
    static const Motivos m = {
        {1, QStringLiteral("Por saldo - Reservado")}, {2, QStringLiteral("Por conta (parcial)")},
        {3, QStringLiteral("No próprio banco")}, {4, QStringLiteral("Compensação Eletrônica")},
        {5, QStringLiteral("Compensação Convencional")}, {6, QStringLiteral("Por meio Eletrônico")},
        {7, QStringLiteral("Reservado")}, {8, QStringLiteral("Em Cartório")}};
    return m;
}

// Reasons reported for titles still in the wallet, mostly about the progress of a protest. The
// numbers have gaps, so a lookup must be by key and not by position.
const Motivos& MotivosEmSer()
{
    static const Motivos m = {
        {70, QStringLiteral("Título não selecionado por erro no CNPJ/CPF ou endereço")},
        {76, QStringLiteral("Banco aguarda cópia autenticada do documento")},
        {77, QStringLiteral("Título selecionado falta seu número")},
        {78, QStringLiteral("Título rejeitado pelo cartório por estar irregular")},
        {79, QStringLiteral("Título não selecionado - praça não atendida")},
        {80, QStringLiteral("Cartório aguarda autorização para protestar por edital")},
        {90, QStringLiteral("Protesto sustado por solicitação do cedente")},
        {91, QStringLiteral("Protesto sustado por alteração no vencimento")},
        {92, QStringLiteral("Aponte cobrado de título sustado")},
        {93, QStringLiteral("Protesto sustado por alteração no prazo do protesto")},
        {95, QStringLiteral("Entidade Pública")}, {97, QStringLiteral("Título em cartório")}};
    return m;
}

// Reasons for a refused entry. Unlike the other reason tables, these texts carry their two-digit
// number in front, so the result is shown as it stands.
const Motivos& MotivosRecusa()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Código do Banco inválido")},
        {2, QStringLiteral("02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada")},
        {4, QStringLiteral("04-Código de movimento não permitido para a carteira")},
        {5, QStringLiteral("05-Código de movimento inválido")},
        {8, QStringLiteral("08-Nosso número inválido")},
        {9, QStringLiteral("09-Nosso número duplicado")},
        {10, QStringLiteral("10-Carteira inválida")},
        {15, QStringLiteral("15-Características da cobrança incompatíveis")},
        {16, QStringLiteral("16-Data de vencimento inválida")},
        {17, QStringLiteral("17-Data de vencimento anterior à data de emissão")},
        {18, QStringLiteral("18-Vencimento fora do prazo de operação")},
        {20, QStringLiteral("20-Valor do título inválido")},
        {21, QStringLiteral("21-Espécie do título inválida")},
        {23, QStringLiteral("23-Aceite inválido")},
        {24, QStringLiteral("24-Data de emissão inválida")},
        {25, QStringLiteral("25-Data de emissão posterior à data de entrada")},
        {26, QStringLiteral("26-Código de juros de mora inválido")},
        {27, QStringLiteral("27-Valor/taxa de juros de mora inválido")},
        {28, QStringLiteral("28-Código do desconto inválido")},
        {29, QStringLiteral("29-Valor do desconto maior ou igual ao valor do título")},
        {30, QStringLiteral("30-Desconto a conceder não confere")},
        {32, QStringLiteral("32-Valor do IOF inválido")},
        {33, QStringLiteral("33-Valor do abatimento inválido")},
        {34, QStringLiteral("34-Valor do abatimento maior ou igual ao valor do título")},
        {37, QStringLiteral("37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3")},
        {38, QStringLiteral("38-Prazo para protesto inválido")},
        {39, QStringLiteral("39-Pedido de protesto não permitido para o título")},
        {40, QStringLiteral("40-Título com ordem de protesto emitida")},
        {41, QStringLiteral("41-Pedido de cancelamento/sustação para títulos sem instrução de protesto")},
        {42, QStringLiteral("42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2")},
        {43, QStringLiteral("43-Prazo para baixa/devolução inválido")},
        {44, QStringLiteral("44-Código da moeda inválido")},
        {45, QStringLiteral("45-Nome do sacado não informado")},
        {46, QStringLiteral("46-Tipo/número de inscrição do sacado inválidos")},
        {47, QStringLiteral("47-Endereço do sacado não informado")},
        {48, QStringLiteral("48-CEP inválido")},
        {49, QStringLiteral("49-CEP sem praça de cobrança (não localizado)")},
        {50, QStringLiteral("50-CEP referente a um banco correspondente")},
        {52, QStringLiteral("52-Unidade da federação inválida")},
        {53, QStringLiteral("53-Tipo/número de inscrição do sacador/avalista inválidos")},
        {54, QStringLiteral("54-Sacador/avalista não informado")},
        {57, QStringLiteral("57-Código da multa inválido")},
        {58, QStringLiteral("58-Data da multa inválida")},
        {59, QStringLiteral("59-Valor/percentual da multa inválido")},
        {60, QStringLiteral("60-Movimento para título não cadastrado")},
        {62, QStringLiteral("62-Tipo de impressão inválido")},
        {63, QStringLiteral("63-Entrada para título já cadastrado")},
        {79, QStringLiteral("79-Data de juros de mora inválida")},
        {80, QStringLiteral("80-Data do desconto inválida")},
        {81, QStringLiteral("81-CEP inválido do sacador/avalista")},
        {83, QStringLiteral("83-Nome do sacador/avalista não informado")},
        {84, QStringLiteral("84-Endereço do sacador/avalista não informado")},
        {86, QStringLiteral("86-Seu número inválido (para retorno de alteração)")}};
    return m;
}

// Gives the days between two dates as text filled to two digits. The sign is dropped, so the order
// of the arguments doesn't matter: 10 March and 15 March give "05" either way round. The fill is
// for a two-column field, so callers limit a protest term before they come here.
QString Dias2(const QDate& de, const QDate& ate)
{
    return ZeroFill(QString::number(de.daysTo(ate) < 0 ? -de.daysTo(ate) : de.daysTo(ate)), 2);
}

// Tells whether a date was really given. Both tests are needed: a date equal to DateZero can be a
// valid QDate and still mean that nothing was filled in.
bool Definida(const QDate& d)
{
    return d.isValid() && d > DateZero();
}

}  // namespace ZUZuBanrisul

using namespace ZUZuBanrisul;

// Sets the bank's numbers, field widths and texts that the base class and the methods below work
// with.
TZUZuBanrisul::TZUZuBanrisul(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpDiasMaximosBaixa240 = 999;  // segment P's write-off days: three digits
    // Goes zero-filled to "041" into the bar code and is what both return readers compare the
    // file's bank field with. The records write 041 as literal text, so the two must agree.
    fpNumero = 41;
    fpDigito = 8;
    fpNome = QStringLiteral("Banrisul");
    // The methods below fill the number to this same width with a literal 8, so a change here has
    // to be made there too.
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 1;
    fpCodigosMoraAceitos = QStringLiteral("01");
    // One entry of several lines.
    fpOrientacoesBanco.clear();
    fpOrientacoesBanco.append(QStringLiteral("SAC BANRISUL - 0800 646 1515\r\n")
                              + QStringLiteral("OUVIDORIA BANRISUL - 0800 644 2200"));
}

// Makes the shared check-digit routine available as a member. The ZUZuLayout qualifier is
// essential: without it the name would resolve to this method and the call would recurse without
// end.
QString TZUZuBanrisul::CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito) const
{
    return ZUZuLayout::CalculaDigitosChaveASBACE(ChaveASBACESemDigito);
}

// Printed form of the bank's title number: eight digits, a point, then the two check digits worked
// out over the filled number. Number 1234 gives "00001234." followed by its digits. Segment P
// reuses this result with the point stripped, as a field of ten digits, so a change to the format
// also changes the remittance.
QString TZUZuBanrisul::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    const QString nosso = ZeroFill(t->NossoNumero(), 8);
    return nosso + QLatin1Char('.') + CalculaDigitosChaveASBACE(OnlyNumber(nosso));
}

// Printed form of agency and payee code, the same for every title, hence the unnamed parameter.
// Agency 1234 with digit 5 and code 123456789 gives "1234-5/123456.7.89". The hyphen is left out
// when the agency has no digit. The code is cut by position, so it must be stored without
// punctuation; a shorter code leaves the last groups empty.
QString TZUZuBanrisul::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    QString s = c->Agencia().left(4);
    if (!c->AgenciaDigito.isEmpty())
        s += QLatin1Char('-') + c->AgenciaDigito;
    const QString& cod = c->CodigoCedente;
    return s + QLatin1Char('/') + cod.mid(0, 6) + QLatin1Char('.') + cod.mid(6, 1) + QLatin1Char('.') + cod.mid(7, 2);
}

QString TZUZuBanrisul::MontarCodigoBarras(TZUZuTitulo* t)
{
    // The free field is built as 23 digits: the issuer digit (2 when the client prints the slip,
    // otherwise 1), a fixed 1, four of agency, seven of payee code, eight of title number and the
    // fixed 40. Agency 1234, code 1234567 and number 1, printed by the client, give 2 1 1234
    // 1234567 00000001 40.
    TZUZuCedente* c = Cedente();
    const QString campo = (c->ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1"))
        + QLatin1Char('1') + ZeroFill(c->Agencia().trimmed().left(4), 4) + ZeroFill(OnlyNumber(c->CodigoCedente), 7)
        + ZeroFill(t->NossoNumero(), 8) + QStringLiteral("40");
    // The two check digits cover the 23 digits before them and bring the free field to 25, the
    // length a Brazilian bank slip's bar code reserves for it. They must therefore be computed
    // last, after every other part is in place.
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, campo + CalculaDigitosChaveASBACE(campo), fpNome);
}

// Turns a remittance code back into an instruction type. The numbers follow the CNAB 400 side of
// CodigoMovimento, where 10 and 16 have a code of their own. A number that isn't listed, 1
// included, counts as a registration.
TZUZuTipoOcorrencia TZUZuBanrisul::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaSustarProtesto;
    case 16: return toRemessaAlterarNumeroDiasProtesto;
    default: return toRemessaRegistrar;
    }
}

// Gives the two-digit movement code for a title's instruction in the chosen form. Some
// instructions exist in one form alone: stopping a protest is 10 in CNAB 400 but has no code in
// CNAB 240, while 18, 19 and 31 belong to CNAB 240.
QString TZUZuBanrisul::CodigoMovimento(TZUZuTitulo* t, bool cnab240) const
{
    const TZUZuTipoOcorrencia tipo = t->OcorrenciaOriginal.Tipo;
    // "01" serves both as the code of a registration and as the mark for no code found. Types
    // without a case below keep it, and the check at the end tells the two meanings apart by
    // looking at the title.
    QString codigo = QStringLiteral("01");
    switch (tipo) {
    case toRemessaBaixar: codigo = QStringLiteral("02"); break;
    case toRemessaConcederAbatimento: codigo = QStringLiteral("04"); break;
    case toRemessaCancelarAbatimento: codigo = QStringLiteral("05"); break;
    case toRemessaAlterarVencimento: codigo = QStringLiteral("06"); break;
    case toRemessaProtestar: codigo = QStringLiteral("09"); break;
    case toRemessaSustarProtesto: codigo = cnab240 ? QStringLiteral("01") : QStringLiteral("10"); break;
    case toRemessaCancelarInstrucaoProtestoBaixa: codigo = cnab240 ? QStringLiteral("18") : QStringLiteral("01"); break;
    case toRemessaCancelarInstrucaoProtesto: codigo = cnab240 ? QStringLiteral("19") : QStringLiteral("01"); break;
    case toRemessaOutrasOcorrencias: codigo = cnab240 ? QStringLiteral("31") : QStringLiteral("01"); break;
    case toRemessaAlterarNumeroDiasProtesto: codigo = cnab240 ? QStringLiteral("01") : QStringLiteral("16"); break;
    default: break;
    }
    // "01" registers a new title: an instruction that the file form has no code for
    // would reach the bank as a second registration.
    RecusarOcorrenciaSemCodigo(codigo, t, cnab240 ? 240 : 400, fpNome);
    return codigo;
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBanrisul::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    // The total belongs to one file. Clearing it here, and not in the trailer, means that a run
    // that stopped half way leaves nothing behind for the next file.
    fTotal400 = Money();
    TZUZuCedente* c = Cedente();
    // The fields must be laid end to end without a gap: "01REMESSA" takes 1 to 9, blanks 10 to 26,
    // and so on up to the sequence number at 395 to 400. That number is the fixed 000001, because
    // the header has to be the first line. The remittance number passed in has no field here, so
    // its parameter is unnamed.
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA")).blanks(10, 17)
        .text(27, 13, ZeroFill(c->Agencia().trimmed().left(4) + OnlyNumber(c->CodigoCedente), 13)).blanks(40, 7)
        .text(47, 30, c->Nome).literal(77, QStringLiteral("041BANRISUL")).blanks(88, 7)
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 294).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBanrisul::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The record's fine field holds a percentage and has no room for an amount, so this is checked
    // first. Like the movement code below, it comes before the title is changed, so a title
    // refused by either keeps its instructions as they were.
    ExigirMultaPercentual(t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const QString movimento = CodigoMovimento(t, false);

    // The defaults chosen from here on are written back into the title, not just into the record,
    // so the caller sees them afterwards.
    if (t->CodigoMora().isEmpty())
        t->setCodigoMora(QStringLiteral("0"));
    // A protest date counts only when it falls after the due date. A date on or before the due
    // date is treated as no protest, with "00" as its term.
    const bool protesto = Definida(t->DataProtesto()) && t->DataProtesto() > t->Vencimento();
    if (protesto) {
        // A first instruction given by the caller is kept when there is a protest term, and 09
        // merely fills a blank one.
        if (t->Instrucao1.trimmed().isEmpty())
            t->Instrucao1 = QStringLiteral("09");
    } else {
        // Without a protest term the first instruction is set to 23 whatever it held before.
        t->Instrucao1 = QStringLiteral("23");
    }
    // A fine needs an instruction of its own in the second field. One that the caller has already
    // chosen is left alone.
    if (t->PercentualMulta > 0 && t->Instrucao2.trimmed().isEmpty())
        t->Instrucao2 = QStringLiteral("18");
    // Days from the due date to the start of interest: due on 10 March with interest from 15 March
    // gives "05". A missing date, or one not later than the due date, gives "00".
    const QString diasJuros = Definida(t->DataMoraJuros) && t->DataMoraJuros > t->Vencimento()
        ? Dias2(t->Vencimento(), t->DataMoraJuros) : QStringLiteral("00");
    // Two digits: a longer term is refused, never cut to its first two digits.
    if (protesto)
        TZUZuTitulo::ExigirPrazoProtesto(int(std::abs(t->Vencimento().daysTo(t->DataProtesto()))), fpDiasMaximosProtesto);
    // The term has passed the limit above by now, so it fits the two columns at 370. Due on 10
    // March with protest on 20 March gives "10".
    const QString diasProtesto = protesto ? Dias2(t->Vencimento(), t->DataProtesto()) : QStringLiteral("00");

    // One-character collection type: 1 unless the title is linked (C) or of the vendor kind (F).
    // Other characteristics go out as 1.
    QString tipoCobranca = QStringLiteral("1");
    if (t->CaracTitulo == tcVinculada)
        tipoCobranca = QStringLiteral("C");
    else if (t->CaracTitulo == tcVendor)
        tipoCobranca = QStringLiteral("F");
    // Tells who prints the slip: 06 for the bank, 04 when the bank prints it again, and 08 for any
    // other setting.
    QString emissao = QStringLiteral("08");
    if (c->ResponEmissao == tbBancoEmite)
        emissao = QStringLiteral("06");
    else if (c->ResponEmissao == tbBancoReemite)
        emissao = QStringLiteral("04");

    // The line number at 395 is the size of the list plus one. With the header already in the list
    // its size is 1, so the first title gets 2. This holds as long as the header was added first
    // and every record is one entry of the list.
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // Money goes out in whole cents without a separator, so 150.25 is written as 15025 with zeros
    // in front. The fine at 322 is in tenths of a percent: 2% becomes 20 and is written "020". It
    // is rounded, not cut, because the floating-point product may fall just below the whole
    // number. The desconto date is passed as a null date when it isn't defined.
    d.literal(1, QStringLiteral("1")).blanks(2, 16)
        .text(18, 13, ZeroFill(c->Agencia().trimmed().left(4) + OnlyNumber(c->CodigoCedente), 13)).blanks(31, 32)
        .text(63, 8, ZerosADireita(t->NossoNumero(), 8))
        .text(71, 2, CalculaDigitosChaveASBACE(OnlyNumber(ZeroFill(t->NossoNumero(), 8))))
        .text(73, 32, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first()).blanks(105, 3).text(108, 1, tipoCobranca)
        .literal(109, movimento).text(111, 10, t->NumeroDocumento).date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("041")).blanks(143, 5)
        .literal(148, emissao).literal(150, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).textRight(157, 2, t->Instrucao1.trimmed())
        .textRight(159, 2, t->Instrucao2.trimmed()).textRight(161, 1, t->CodigoMora().trimmed())
        .number(162, 12, Centavos(t->ValorMoraJuros))
        .date(174, 6, Definida(t->DataDesconto) ? t->DataDesconto : QDate(), QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).literal(219, TipoPessoa(s.Pessoa, "01", "02", "99"))
        .text(221, 14, ZeroFill(OnlyNumber(s.CNPJCPF), 14)).text(235, 35, s.NomeSacado).blanks(270, 5)
        .text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento).blanks(315, 7)
        .number(322, 3, int64_t(std::llround(t->PercentualMulta * 10))).text(325, 2, diasJuros)
        .text(327, 8, ZerosADireita(OnlyNumber(s.CEP), 8)).text(335, 15, s.Cidade).text(350, 2, s.UF).blanks(352, 18)
        .text(370, 2, diasProtesto).blanks(372, 23).number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
    // Added after the record has joined the list, so a title whose record could not be built is
    // not in the trailer's sum.
    fTotal400 += t->ValorDocumento;
}

void TZUZuBanrisul::GerarRegistroTrailler400(QStringList& ARemessa)
{
    FixedRecord r = RegistroCnab(400, QStringLiteral("Trailer"));
    r.literal(1, QStringLiteral("9")).blanks(2, 26).number(28, 13, Centavos(fTotal400)).blanks(41, 354)
        .number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, r.toString());
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBanrisul::GerarRegistroHeader240(int NumeroRemessa)
{
    // Each file numbers and counts its own segments, also after a run that stopped
    // before its trailer.
    iQtdSegmentoR = 0;
    // Shared by the segments of the whole batch, so numbering goes on from one title to the next
    // and does not restart at 1.
    fSequencia240 = 0;
    fTotal240 = Money();

    TZUZuCedente* c = Cedente();
    // The clock is read once, so that both headers carry the same day even when the file is made
    // around midnight.
    const QDateTime agora = Clock::Now();
    // Type of the payee's tax number: 1 for a person, 2 for a company, 9 for anything else. Both
    // headers use it.
    const QString inscricao = c->TipoInscricao() == pFisica ? QStringLiteral("1")
                                                            : c->TipoInscricao() == pJuridica ? QStringLiteral("2")
                                                                                              : QStringLiteral("9");
    // The two headers carry nearly the same payee data in different places. The file header gives
    // the tax number 14 columns from 19, the batch header gives it 15, which moves what follows by
    // one column. A position can't be copied from one to the other.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.literal(1, QStringLiteral("04100000")).blanks(9, 9).literal(18, inscricao)
        .text(19, 14, ZeroFill(OnlyNumber(c->CNPJCPF()), 14)).text(33, 13, ZeroFill(OnlyNumber(c->Convenio), 13))
        .blanks(46, 7).literal(53, QStringLiteral("0")).text(54, 4, ZeroFill(OnlyNumber(c->Agencia()), 4)).blanks(58, 1)
        .text(59, 12, ZeroFill(OnlyNumber(c->Conta()), 12)).text(71, 1, c->ContaDigito).blanks(72, 1).text(73, 30, c->Nome)
        .text(103, 30, AsciiUpper(fpNome)).blanks(133, 10).literal(143, QStringLiteral("1"))
        .text(144, 14, agora.toString(QStringLiteral("ddMMyyyyhhmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("04000000")).blanks(172, 69);
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.literal(1, QStringLiteral("04100011R0100020")).blanks(17, 1).literal(18, inscricao)
        .text(19, 15, ZeroFill(OnlyNumber(c->CNPJCPF()), 15)).text(34, 13, ZeroFill(OnlyNumber(c->Convenio), 13))
        .blanks(47, 7).text(54, 5, ZeroFill(OnlyNumber(c->Agencia()), 5)).text(59, 1, c->AgenciaDigito)
        .text(60, 12, ZeroFill(OnlyNumber(c->Conta()), 12)).text(72, 1, c->ContaDigito).blanks(73, 1)
        .textRight(74, 30, c->Nome).blanks(104, 80).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
    // File header and batch header go back as one string with a line break between them.
    // GerarRegistroTrailler240 relies on their being a single entry of the list.
    return a.toString() + CRLF + l.toString();
}

QString TZUZuBanrisul::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    // Worked out before the counters move, as are the checks on terms and on the write-off code,
    // so a title refused here takes no segment number.
    const QString movimento = CodigoMovimento(t, true);

    // The blank this layout leaves in Instrucao2 counts as empty when the title is sent again.
    QString baixa = t->Instrucao2.trimmed();
    // In this form the second instruction is the write-off code. When none was given it becomes 1
    // if the write-off date falls after the due date, and otherwise a single blank, which fills
    // the one column at 224. A code that was given must be 0, 1 or 2, or the title is refused.
    if (baixa.isEmpty()) {
        t->Instrucao2 = Definida(t->DataBaixa()) && t->DataBaixa() > t->Vencimento() ? QStringLiteral("1") : QStringLiteral(" ");
        baixa = t->Instrucao2;
    } else if (baixa != QLatin1String("0") && baixa != QLatin1String("1") && baixa != QLatin1String("2")) {
        RaiseBoleto(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    // Two digits: a longer term is refused, never cut to its first two digits.
    if (Definida(t->DataProtesto()))
        TZUZuTitulo::ExigirPrazoProtesto(int(std::abs(t->DataProtesto().daysTo(t->Vencimento()))), fpDiasMaximosProtesto);
    // Protest term in days, regardless of sign. A protest date equal to the due date also gives
    // "00", and so counts as no protest in the next step.
    const QString diasProtesto = Definida(t->DataProtesto()) ? Dias2(t->DataProtesto(), t->Vencimento()) : QStringLiteral("00");
    // Joins the protest flag and the term into the three columns at 221: five days give "105", no
    // protest gives "000".
    const QString protesto = (diasProtesto == QLatin1String("00") ? QStringLiteral("0") : QStringLiteral("1")) + diasProtesto;
    // Three digits: a longer term is refused, never cut to its first three digits.
    if (Definida(t->DataBaixa()))
        TZUZuTitulo::ExigirPrazoBaixa(int(std::abs(t->DataBaixa().daysTo(t->Vencimento()))), fpDiasMaximosBaixa240);
    // Write-off term in three digits, so 60 days give "060". Without a date the field is blank and
    // not zero.
    const QString diasBaixa = Definida(t->DataBaixa())
        ? ZeroFill(QString::number(std::abs(t->DataBaixa().daysTo(t->Vencimento()))), 3) : QStringLiteral("   ");
    // Digit for the kind of collection: 2 for linked, 3 for pledged, 4 for discounted titles, and
    // 1 for the rest.
    QString carac = QStringLiteral("1");
    if (t->CaracTitulo == tcVinculada)
        carac = QStringLiteral("2");
    else if (t->CaracTitulo == tcCaucionada)
        carac = QStringLiteral("3");
    else if (t->CaracTitulo == tcDescontada)
        carac = QStringLiteral("4");
    const bool juros = Definida(t->DataMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // The code has to match the two fields after it: 0 without an amount, 1 for an amount with a
    // limit date, 3 for an amount without one. The date is written only together with an amount.
    const QString codDesconto = !desconto ? QStringLiteral("0")
                                          : Definida(t->DataDesconto) ? QStringLiteral("1") : QStringLiteral("3");
    // Segment P takes its number before Q and R take theirs, in the order in which they stand in
    // the file. A first title with a fine uses 1, 2 and 3, and the next title starts at 4.
    const QString numero = ZeroFill(++fSequencia240, 5);

    // The main segment: account, title number, due date, value and terms. The agency and account
    // block has to match the batch header, and the movement code is repeated in the other segments
    // of the title.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.literal(1, QStringLiteral("04100013")).text(9, 5, numero).literal(14, QStringLiteral("P ")).literal(16, movimento)
        .text(18, 5, ZeroFill(OnlyNumber(c->Agencia()), 5)).text(23, 1, c->AgenciaDigito)
        .text(24, 12, ZeroFill(OnlyNumber(c->Conta()), 12)).text(36, 1, c->ContaDigito).blanks(37, 1)
        .text(38, 10, ZeroFill(OnlyNumber(MontarCampoNossoNumero(t)), 10)).blanks(48, 10).literal(58, carac)
        .literal(59, QStringLiteral("1020")).text(63, 15, t->NumeroDocumento)
        .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy")).number(86, 15, Centavos(t->ValorDocumento))
        .literal(101, QStringLiteral("00000002")).literal(109, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataProcessamento, QStringLiteral("ddMMyyyy"));
    // Both branches must fill the same 24 columns, 118 to 141: one for the code, eight for the
    // date and fifteen for the amount. A width changed in one needs the same change in the other,
    // or the desconto fields at 142 no longer join up.
    if (juros)
        p.literal(118, QStringLiteral("1")).date(119, 8, t->InicioJuros(), QStringLiteral("ddMMyyyy"))
            .number(127, 15, Centavos(t->ValorMoraJuros));
    else
        p.zeros(118, 24);
    p.literal(142, codDesconto)
        .date(143, 8, desconto && Definida(t->DataDesconto) ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 15, t->NumeroDocumento).blanks(211, 10)
        .text(221, 3, protesto).text(224, 1, baixa).text(225, 3, diasBaixa).literal(228, QStringLiteral("09"))
        .zeros(230, 10).blanks(240, 1);
    // Feeds the sum in the batch trailer. The face value is added once per title, however many
    // segments the title has.
    fTotal240 += t->ValorDocumento;

    // The payer's segment, written for every title. The trailer counts on this, since it reckons
    // two segments per title.
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.literal(1, QStringLiteral("04100013")).text(9, 5, ZeroFill(++fSequencia240, 5)).literal(14, QStringLiteral("Q "))
        .literal(16, movimento).literal(18, TipoPessoa(s.Pessoa, "1", "2", "9"))
        .text(19, 15, ZeroFill(OnlyNumber(s.CNPJCPF), 15)).text(34, 40, s.NomeSacado).text(74, 40, s.Logradouro)
        .text(114, 15, s.Bairro).text(129, 8, OnlyNumber(s.CEP)).text(137, 15, s.Cidade)
        .text(152, 2, s.UF).zeros(154, 16).blanks(170, 40).zeros(210, 3).blanks(213, 28);
    QString segmentos = p.toString() + CRLF + q.toString();

    if (t->PercentualMulta > 0) {
        // The field holds the fine's amount: a percentage of the face value, or the amount given.
        const int64_t multa = MultaEmCentavos(t);
        // Segment R exists only for a title with a fine. The flag at 66 is fixed at 1 and the
        // amount is in cents, because the percentage was already turned into money above.
        FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
        r.literal(1, QStringLiteral("04100013")).text(9, 5, ZeroFill(++fSequencia240, 5)).literal(14, QStringLiteral("R "))
            .literal(16, movimento).zeros(18, 48).literal(66, QStringLiteral("1"))
            .date(67, 8, t->DataMulta, QStringLiteral("ddMMyyyy")).number(75, 15, multa).blanks(90, 90)
            .zeros(180, 28).blanks(208, 33);
        segmentos += CRLF + r.toString();
        // Counts the optional segments. The trailer can't derive them from the size of the list,
        // where a title is one entry with or without a fine.
        ++iQtdSegmentoR;
    }
    // Two or three lines joined into one string. The caller has to add it as a single entry of the
    // list, because the trailer's figures are worked out from the number of entries.
    return segmentos;
}

QString TZUZuBanrisul::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // One entry holds both headers and each title is one more, so there are itens - 1 titles. The
    // batch has its header, two segments per title, the R segments and its trailer, which comes to
    // 2 * itens plus the R count. Three titles, one with a fine, give itens = 4 and 2 * 4 + 1 = 9
    // lines.
    const int itens = int(ARemessa.size());
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    l.literal(1, QStringLiteral("04100015")).blanks(9, 9).number(18, 6, 2 * itens + iQtdSegmentoR)
        .number(24, 6, itens - 1).number(30, 17, Centavos(fTotal240)).zeros(47, 77).blanks(124, 117);
    // The file adds its own header and trailer to the lines of the batch, hence the 2 more: 11 in
    // the example of three titles with one fine. The batch count is fixed at 1, as the headers
    // open a single batch.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.literal(1, QStringLiteral("04199999")).blanks(9, 9).literal(18, QStringLiteral("000001"))
        .number(24, 6, 2 * itens + 2 + iQtdSegmentoR).zeros(30, 6).blanks(36, 205);
    // Cleared only after both records have used the counters.
    iQtdSegmentoR = 0;
    fSequencia240 = 0;
    fTotal240 = Money();
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// Code tables

TZUZuTipoOcorrencia TZUZuBanrisul::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // The form is taken from the slip component's LayoutRemessa, even for codes that come from a
    // return file. It therefore has to match the file being read: code 9 is a write-off in the
    // CNAB 240 table and has no entry in the CNAB 400 one.
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia, cnab240 ? &Pares240() : &Pares400(), ParesComuns());
}

// The reverse of CodOcorrenciaToTipo, over the same pair of tables, so the same type can give
// different codes: a fee charge is 28 in CNAB 240 and 46 in CNAB 400.
QString TZUZuBanrisul::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return CodigoDaOcorrencia(TipoOcorrencia, cnab240 ? &Pares240() : &Pares400(), ParesComuns());
}

QString TZUZuBanrisul::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // The text is found by way of the code, so it follows the current form. A code text that isn't
    // a number becomes 0, a key that neither text table has.
    const int cod = TipoOCorrenciaToCod(TipoOcorrencia).toInt();
    if (ZUZuBoleto()->LayoutRemessa == c240)
        return TextoDaOcorrencia(cod, nullptr, Textos240());
    // In CNAB 400 a type without a text gets a general wording. The CNAB 240 branch above hands
    // back what the lookup gave.
    const QString texto = TextoDaOcorrencia(cod, nullptr, Textos400());
    return texto.isEmpty() ? QStringLiteral("Outras ocorrências") : texto;
}

// Explains a reason code in the light of its occurrence. Letter codes are answered directly and
// numbers go to the table for that occurrence: 01 means an invalid bank code for a refused entry,
// but a settlement by balance for a paid title.
QString TZUZuBanrisul::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, const QString& CodMotivo)
{
    const QString motivo = CodMotivo.trimmed().toUpper();
    // A code with letters becomes 0 here, which no table contains. That is why AA and A4 are
    // compared as text before the table is searched.
    const int valor = ZUZu::StrToIntDef(motivo, 0);
    // Stays null for occurrences that have no list of reasons, and is passed on like that.
    const Motivos* tabela = nullptr;
    switch (TipoOcorrencia) {
    case toRetornoBaixado:
        if (motivo == QLatin1String("AA"))
            return QStringLiteral("Baixa por pagamento");
        tabela = &MotivosBaixa();
        break;
    case toRetornoDebitoTarifas:
        if (motivo == QLatin1String("AA"))
            return QStringLiteral("Tarifa de formulário Pré-Impresso");
        tabela = &MotivosTarifas();
        break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: tabela = &MotivosLiquidacao(); break;
    case toRetornoRegistroConfirmado:
        if (motivo == QLatin1String("A4"))
            return QStringLiteral("Sacado DDA");
        break;
    case toRetornoTituloEmSer: tabela = &MotivosEmSer(); break;
    case toRetornoRegistroRecusado: tabela = &MotivosRecusa(); break;
    default: break;
    }
    return MotivoOuOutros(tabela, valor);
}

// ---------------------------------------------------------------------------
// Return files

namespace ZUZuBanrisul {

// Reads five reason codes of two characters each, starting at the given column: from 214 these are
// 214, 216, 218, 220 and 222. The title's occurrence type must already be set, because it decides
// what a code means.
void LerMotivos(TZUZuBancoClass* banco, TZUZuTitulo* t, const QString& linha, int primeira)
{
    for (int p = primeira; p < primeira + 10; p += 2) {
        const QString motivo = Campo(linha, p, 2);
        // A blank pair is skipped and doesn't end the loop, so a reason after a gap is still
        // found.
        if (motivo == QLatin1String("  ") || motivo.isEmpty())
            continue;
        // Code and description are added together, so an index into one list fits the other.
        t->MotivoRejeicaoComando.append(motivo);
        t->DescricaoMotivoRejeicaoComando.append(banco->CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo.trimmed()));
    }
}

// Builds the message for a file whose bank number is not this one. Both readers use it.
QString ArquivoDeOutroBanco(const QString& arquivo, const QString& nome)
{
    return QLatin1Char('"') + arquivo + QLatin1Char('"') + QStringLiteral(" não é um arquivo de retorno do(a) ") + nome.toUpper();
}

}  // namespace ZUZuBanrisul

void TZUZuBanrisul::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // An empty list is turned into an empty header line, so that first() isn't called on a list
    // without elements. The bank check then works on that empty line.
    const QString h = ARetorno.isEmpty() ? QString() : ARetorno.first();
    if (ZUZu::StrToIntStrict(Campo(h, 1, 3)) != fpNumero)
        RaiseBoleto(ArquivoDeOutroBanco(b->NomeArqRetorno, fpNome));

    const QString nome = Campo(h, 73, 30).trimmed();
    const QString tipoInscricao = Campo(h, 18, 1);
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString cnpj = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    // File number and date are stored before the payee is checked, so they already describe the
    // new file even when it is refused afterwards.
    b->NumeroArquivo = Inteiro(h, 158, 6);
    b->DataArquivo = DataDDMMAAAA(h, 144);
    // The second line, the batch header, supplies covenant, agency, account and credit date. A
    // file of one line gives empty text here instead of an index out of range.
    const QString lote = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const QString convenio = Campo(lote, 34, 13).trimmed();
    // The agency field has five columns from 54. Reading starts at 55 to skip the filling zero and
    // get the four digits that this bank uses.
    const QString agencia = Campo(lote, 55, 4).trimmed();
    const QString digitoAgencia = Campo(lote, 59, 1).trimmed();
    const QString conta = Campo(lote, 64, 7).trimmed();
    const QString digitoConta = Campo(lote, 72, 1).trimmed();
    b->DataCreditoLanc = DataDDMMAAAA(lote, 200);

    // Prepared once for both ways of failing below. An exception inside the block is replaced by
    // this message, so its own text does not reach the caller.
    const QString falha = QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"") + b->NomeArqRetorno
        + QStringLiteral("\" do(a) ") + fpNome.toUpper();
    // A title that can't be read doesn't stop the ones after it. The failure is noted here and
    // raised once the loop has ended, when the list already holds the titles that were read.
    bool algumFalhou = false;
    try {
        // Comes before the payee is changed and before the list is emptied, so a file that fails
        // this check leaves both as they were.
        ValidarDadosRetorno(agencia, conta, cnpj);
        // The payee is taken from the file only when asked to, and a blank field of the
        // file never blanks what the payee holds.
        if (b->LeCedenteRetorno) {
            if (!nome.isEmpty())
                c->Nome = nome;
            if (!cnpj.isEmpty()) {
                // The type changes only together with a tax number. Anything but 1 is taken as a
                // company.
                c->setTipoInscricao(tipoInscricao == QLatin1String("1") ? pFisica : pJuridica);
                c->setCNPJCPF(cnpj);
            }
            if (!convenio.isEmpty())
                c->Convenio = convenio;
            if (!agencia.isEmpty())
                c->setAgencia(agencia);
            if (!digitoAgencia.isEmpty())
                c->AgenciaDigito = digitoAgencia;
            if (!conta.isEmpty())
                c->setConta(conta);
            if (!digitoConta.isEmpty())
                c->ContaDigito = digitoConta;
        }
        b->ListadeBoletos().Clear();

        // Starts after the file and batch headers. The last two lines are trailers and the one
        // before them is taken as the last title's segment U, reached through its T. With six
        // lines (two headers, T, U, two trailers) the loop visits index 2 alone. The size is made
        // an int first, so a very short file gives a negative limit and no pass.
        for (int i = 2; i < int(ARetorno.size()) - 3; ++i) {
            const QString& l = ARetorno[i];
            if (Campo(l, 14, 1) != QLatin1String("T"))
                continue;
            try {
                TZUZuTitulo* t = b->CriarTituloNaLista();
                // Must come before the reasons are read, since LerMotivos takes the occurrence
                // type from here.
                t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
                const TZUZuTipoOcorrencia tipo = t->OcorrenciaOriginal.Tipo;
                // Takes the eight digits of the number alone. In the matching field of segment P
                // the two check digits follow at 46 and 47.
                t->setNossoNumero(Campo(l, 38, 8).trimmed());
                t->setCarteira(Campo(l, 58, 1));
                t->NumeroDocumento = Campo(l, 59, 15).trimmed();
                t->SeuNumero = t->NumeroDocumento;
                t->setVencimento(DataDDMMAAAA(l, 74));
                t->ValorDocumento = Valor(l, 82, 15);
                // The tax number stands at the right end of the columns 134 to 148. A person's 11
                // digits therefore start at 138 and a company's 14 at 135, which drops the filling
                // zeros. For other types the whole field is kept.
                const QString tipoSacado = Campo(l, 133, 1);
                if (tipoSacado == QLatin1String("1")) {
                    t->Sacado.Pessoa = pFisica;
                    t->Sacado.CNPJCPF = Campo(l, 138, 11);
                } else if (tipoSacado == QLatin1String("2")) {
                    t->Sacado.Pessoa = pJuridica;
                    t->Sacado.CNPJCPF = Campo(l, 135, 14);
                } else {
                    t->Sacado.Pessoa = pOutras;
                    t->Sacado.CNPJCPF = Campo(l, 134, 15);
                }
                t->Sacado.NomeSacado = Campo(l, 149, 40).trimmed();
                t->ValorDespesaCobranca = Valor(l, 199, 15);
                LerMotivos(this, t, l, 214);

                // The line after a T is its segment U only when it says so.
                if (i + 1 < int(ARetorno.size()) && Campo(ARetorno[i + 1], 14, 1) == QLatin1String("U")) {
                    // Moving the index on uses up the U line together with its T. A T without a U
                    // keeps the amounts and dates the title was created with.
                    const QString& u = ARetorno[++i];
                    t->ValorMoraJuros = Valor(u, 18, 15);
                    t->ValorDesconto = Valor(u, 33, 15);
                    t->ValorAbatimento = Valor(u, 48, 15);
                    t->ValorIOF = Valor(u, 63, 15);
                    t->ValorRecebido = Valor(u, 93, 15);
                    t->ValorOutrasDespesas = Valor(u, 108, 15);
                    t->ValorOutrosCreditos = Valor(u, 123, 15);
                    t->DataOcorrencia = DataDDMMAAAA(u, 138);
                    t->DataCredito = DataDDMMAAAA(u, 146);
                }
            } catch (const std::exception&) {
                // The title that failed is not taken out of the list here and may be only partly
                // filled.
                algumFalhou = true;
            }
        }
    } catch (const std::exception&) {
        RaiseBoleto(falha);
    }
    if (algumFalhou)
        RaiseBoleto(falha);
}

void TZUZuBanrisul::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString h = ARetorno.isEmpty() ? QString() : ARetorno.first();
    // The fallback of -1 keeps a bank field that can't be read from matching the bank number.
    if (Inteiro(h, 77, 3, -1) != fpNumero)
        RaiseBoleto(ArquivoDeOutroBanco(b->NomeArqRetorno, fpNome));

    const QString nome = Campo(h, 47, 30).trimmed();
    // Agency and the nine digits after it are the 13 columns that GerarRegistroHeader400 writes as
    // agency plus payee code. That is why the second part is compared with the payee code and not
    // with the account.
    const QString agencia = Campo(h, 27, 4).trimmed();
    const QString conta = Campo(h, 31, 9).trimmed();
    b->NumeroArquivo = Inteiro(h, 386, 9);
    b->DataArquivo = DataDDMMAA(h, 95);

    // The comparison is between texts, so leading zeros count. It is skipped when the payee is to
    // be taken from the file, and it comes before the list is emptied, so a refused file leaves
    // the earlier titles in place.
    if (!b->LeCedenteRetorno
        && (agencia != OnlyNumber(c->Agencia()) || conta != OnlyNumber(c->CodigoCedente)))
        RaiseBoleto(QStringLiteral("Agência\\Conta do arquivo inválido"));
    // The payee is taken from the file only when asked to; its tax number, covenant
    // and digits, which this header does not carry, are kept.
    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        c->setAgencia(agencia);
        c->setConta(conta);
    }

    b->ListadeBoletos().Clear();
    // Leaves out the first line, the header, and the last, the trailer. There is no catch around a
    // title here: an exception ends the reading at that record, with the titles before it already
    // in the list.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->setNossoNumero(Campo(l, 63, 8));
        const int cod = Inteiro(l, 109, 2);
        t->OcorrenciaOriginal.LerCodigo(cod);
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->SeuNumero = Campo(l, 117, 10);
        t->NumeroDocumento = t->SeuNumero;
        // A field of zeros means that no due date was sent, so the title's own value is left alone
        // rather than given a date made from 000000.
        if (Inteiro(l, 147, 6) != 0)
            t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        t->ValorAbatimento = Valor(l, 228, 13);
        t->ValorDesconto = Valor(l, 241, 13);
        t->ValorRecebido = Valor(l, 254, 13);
        t->ValorMoraJuros = Valor(l, 267, 13);
        t->ValorOutrosCreditos = Valor(l, 280, 13);
        // Titles not yet credited carry zeros here, and the credit date then stays unset.
        if (Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
        // Reasons are read for three codes alone: refused entry, changed data and changed
        // instruction. For other occurrences the columns 383 to 392 are not looked at.
        if (cod == 3 || cod == 16 || cod == 18)
            LerMotivos(this, t, l, 383);
    }
}
