/*
 * Produces the slip fields, the CNAB 400 and CNAB 240 remittances and the reading of both return
 * files for Santander (bank 033). Tables and small converters in the namespace at the top feed the
 * class methods; the occurrence tables serve both directions, code to type and type to code. A
 * remittance is written as header, titles, trailer, in that order: the header clears the running
 * state (vTotalTitulos for CNAB 400, fSegmentos240 for CNAB 240), the titles advance it and the
 * trailer writes it. Check digits come from the shared fpModulo, set up again before each
 * calculation. The readers check the file's bank and payee before they replace the title list of
 * ZUZuBoleto().
 */
#include "bankslips/banks/ZUZuBancoSantander.h"

#include <cstdlib>
#include <map>
#include <QRegularExpression>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoSantander_ {

// Occurrence codes whose meaning depends on the remittance layout. The three DDA types
// take 51-53 under CNAB 240 (the codes of the CNAB 240 return lines) and 35-37 under
// CNAB 400, so that conversion, inverse and caption always agree.
const TabelaRetorno& Ocorrencias240()
{
    // None of these seven codes appears in OcorrenciasComuns, so the lookups can try this table
    // first and the common one second without one row hiding another. A code added here must stay
    // out of the common table, or the two layouts would no longer agree on it.
    static const TabelaRetorno v = {
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, QStringLiteral("17-Liq. Após Baixa/Liq.Tít. não Registrado")},
        {24, toRetornoRetiradoDeCartorio, QStringLiteral("24-Retirada de Cartório/Manutenção em Carteira")},
        {25, toRetornoProtestado, QStringLiteral("25-Protestado e Baixado")},
        {26, toRetornoInstrucaoRejeitada, QStringLiteral("26-Instrução Rejeitada")},
        {51, toRetornoTituloDDAReconhecidoPagador, QStringLiteral("51-Título DDA Reconhecido Pelo Sacado")},
        {52, toRetornoTituloDDANaoReconhecidoPagador, QStringLiteral("52-Título DDA Não Reconhecido Pelo Sacado")},
        {53, toRetornoTituloDDARecusadoCIP, QStringLiteral("53-Título DDA Recusado Pela CIP")}};
    return v;
}

// The CNAB 400 counterpart of Ocorrencias240. The same number can mean something else here: 17 is
// a settlement at the registry office, while under CNAB 240 it is a settlement after write-off or
// of an unregistered title. A row put in the wrong one of the two tables therefore changes the
// status a title gets.
const TabelaRetorno& Ocorrencias400()
{
    static const TabelaRetorno v = {
        {17, toRetornoLiquidadoEmCartorio, QStringLiteral("17-Liquidado em Cartório")},
        {24, toRetornoCustasCartorio, QStringLiteral("24-Custas de Cartório")},
        {25, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("25-Protestar Título")},
        {26, toRetornoRecebimentoInstrucaoSustarProtesto, QStringLiteral("26-Sustar Protesto")},
        {35, toRetornoTituloDDAReconhecidoPagador, QStringLiteral("35-Título DDA Reconhecido Pelo Sacado")},
        {36, toRetornoTituloDDANaoReconhecidoPagador, QStringLiteral("36-Título DDA Não Reconhecido Pelo Sacado")},
        {37, toRetornoTituloDDARecusadoCIP, QStringLiteral("37-Título DDA Recusado Pela CIP")}};
    return v;
}

// Codes that mean the same in both layouts, consulted after the layout's own table. Some types
// also stand in a layout table under another number, such as toRetornoProtestado, 15 here and 25
// in Ocorrencias240; the lookup order then decides which code the type gives back.
const TabelaRetorno& OcorrenciasComuns()
{
    static const TabelaRetorno v = {
        {1, toRetornoTituloNaoExiste, QStringLiteral("01-Título Não Existe")},
        {2, toRetornoRegistroConfirmado, QStringLiteral("02-Entrada Tít.Confirmada")},
        {3, toRetornoRegistroRecusado, QStringLiteral("03-Entrada Tít.Rejeitada")},
        {4, toRetornoTransferenciaCarteiraEntrada, QStringLiteral("04-Transf. de Carteira/Entrada")},
        {5, toRetornoTransferenciaCarteiraBaixa, QStringLiteral("05-Transf. de Carteira/Baixa")},
        {6, toRetornoLiquidado, QStringLiteral("06-Liquidação")},
        {7, toRetornoLiquidadoPorConta, QStringLiteral("07-Liquidação por Conta")},
        {8, toRetornoLiquidadoSaldoRestante, QStringLiteral("08-Liquidação por Saldo")},
        {9, toRetornoBaixaAutomatica, QStringLiteral("09-Baixa Automática")},
        {10, toRetornoBaixadoInstAgencia, QStringLiteral("10-Tít.Baix.Conf.Instrução")},
        {11, toRetornoTituloEmSer, QStringLiteral("11-Em Ser")},
        {12, toRetornoAbatimentoConcedido, QStringLiteral("12-Abatimento Concedido")},
        {13, toRetornoAbatimentoCancelado, QStringLiteral("13-Abatimento Cancelado")},
        {14, toRetornoVencimentoAlterado, QStringLiteral("14-Prorrogação de Vencimento")},
        {15, toRetornoProtestado, QStringLiteral("15-Confirmação de Protesto")},
        {16, toRetornoTituloJaBaixado, QStringLiteral("16-Tít.Já Baixado/Liquidado")},
        {19, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("19-Recebimento da Instrução Protesto")},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto, QStringLiteral("20-Recebimento da Instrução Não Protestar")},
        {21, toRetornoEncaminhadoACartorio, QStringLiteral("21-Tít. Enviado a Cartório")},
        {22, toRetornoRetiradoDeCartorio, QStringLiteral("22-Tít. Retirado de Cartório")},
        {23, toRetornoEntradaEmCartorio, QStringLiteral("23-Remessa a Cartório")},
        {27, toRetornoAlteracaoUsoCedente, QStringLiteral("27-Confirmação alt.de outros dados")},
        {28, toRetornoDebitoTarifas, QStringLiteral("28-Débito de tarifas e custas")},
        {29, toRetornoOcorrenciasDoSacado, QStringLiteral("29-Ocorrência do sacado")},
        {30, toRetornoAlteracaoDadosRejeitados, QStringLiteral("30-Alteração de dados rejeitada")},
        {32, toRetornoIOFInvalido, QStringLiteral("32-Código IOF Inválido")},
        {38, toRetornoRecebimentoInstrucaoNaoProtestar, QStringLiteral("38-Recebimento da Instrução Não Protestar")}};
    return v;
}

// Reasons of the CNAB 400 return (three-digit codes).
const Motivos& Motivos400()
{
    // The key is the numeric reason and the text repeats it with three digits. A reason missing
    // here gets a generic text from CodMotivoRejeicaoToDescricao, so a gap in the list costs the
    // wording but not the number.
    static const Motivos m = {
        {1, QStringLiteral("001-NOSSO NUMERO NAO NUMERICO")},
        {2, QStringLiteral("002-VALOR DO ABATIMENTO NAO NUMERICO")},
        {3, QStringLiteral("003-DATA VENCIMENTO NAO NUMERICA")},
        {30, QStringLiteral("030-DT VENC MENOR DE 15 DIAS DA DT PROCES")},
        {39, QStringLiteral("039-PERFIL NAO ACEITA TITULO EM BCO CORRESP")},
        {100, QStringLiteral("100-DATA EMISSAO MAIOR QUE A DATA VENCIMENTO")},
        {170, QStringLiteral("170-FORMA DE CADASTRAMENTO 2 INV.P.CART.5")},
        {199, QStringLiteral("199-TIPO INSC.CGC/CPF SACADOR.AVAL.INVAL.")},
        {218, QStringLiteral("218-BCO COMPENSACAO NAO NUMERICO (D3Q)")},
        {254, QStringLiteral("254-COD.MSG.P.REC.SACADO INVALIDO(D3S)")},
        {261, QStringLiteral("261-VL.OUTROS INV.P.COD.MORA = 1(D3P)")}};
    return m;
}

// Reasons of a refused command in the CNAB 240 return.
const Motivos& Recusas240()
{
    // These texts carry no code in front, unlike those of the other tables in this file. The
    // numbers are not continuous: after 65 come 72, 90 and 92.
    static const Motivos m = {
        {1, QStringLiteral("Codigo do banco invalido")},
        {2, QStringLiteral("Codigo do registro detalhe invalido")},
        {3, QStringLiteral("Codigo do segmento invalido")},
        {4, QStringLiteral("Codigo do movimento nao permitido para carteira")},
        {5, QStringLiteral("Codigo de movimento invalido")},
        {6, QStringLiteral("Tipo/numero de inscricao do cedente invalidos")},
        {7, QStringLiteral("Agencia/Conta/DV invalido")},
        {8, QStringLiteral("Nosso numero invalido")},
        {9, QStringLiteral("Nosso numero duplicado")},
        {10, QStringLiteral("Carteira invalida")},
        {11, QStringLiteral("Forma de cadastramento do titulo invalida")},
        {12, QStringLiteral("Tipo de documento invalido")},
        {13, QStringLiteral("Identificacao da emissao do bloqueto invalida")},
        {14, QStringLiteral("Identificacao da distribuicao do bloqueto invalida")},
        {15, QStringLiteral("Caracteristicas da cobranca incompativeis")},
        {16, QStringLiteral("Data de vencimento invalida")},
        {17, QStringLiteral("Data de vencimento anterior a data de emissao")},
        {18, QStringLiteral("Vencimento fora do prazo de operacao")},
        {19, QStringLiteral("Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias")},
        {20, QStringLiteral("Valor do titulo invalido")},
        {21, QStringLiteral("Especie do titulo invalida")},
        {22, QStringLiteral("Especie nao permitida para a carteira")},
        {23, QStringLiteral("Aceite invalido")},
        {24, QStringLiteral("Data da emissao invalida")},
        {25, QStringLiteral("Data da emissao posterior a data")},
        {26, QStringLiteral("Codigo de juros de mora invalido")},
        {27, QStringLiteral("Valor/Taxa de juros de mora invalido")},
        {28, QStringLiteral("Codigo do desconto invalido")},
        {29, QStringLiteral("Valor do desconto maior ou igual ao valor do titulo")},
        {30, QStringLiteral("Desconto a conceder nao confere")},
        {31, QStringLiteral("Concessao de desconto - ja existe desconto anterior")},
        {32, QStringLiteral("Valor do IOF invalido")},
        {33, QStringLiteral("Valor do abatimento invalido")},
        {34, QStringLiteral("Valor do abatimento maior ou igual ao valor do titulo")},
        {35, QStringLiteral("Abatimento a conceder nao confere")},
        {36, QStringLiteral("Concessao de abatimento - ja existe abatimento anterior")},
        {37, QStringLiteral("Codigo para protesto invalido")},
        {38, QStringLiteral("Prazo para protesto invalido")},
        {39, QStringLiteral("Pedido de protesto nao permitido para o titulo")},
        {40, QStringLiteral("Titulo com ordem de protesto emitida")},
        {41, QStringLiteral("Pedido de cancelamento/sustacao para titulos sem instrucao de protesto")},
        {42, QStringLiteral("Codigo para baixa/devolucao invalido")},
        {43, QStringLiteral("Prazo para baixa/devolucao invalido")},
        {44, QStringLiteral("Codigo da moeda invalido")},
        {45, QStringLiteral("Nome do sacado nao informado")},
        {46, QStringLiteral("Tipo/numero de inscricao do sacado invalidos")},
        {47, QStringLiteral("Endereco do sacado nao informado")},
        {48, QStringLiteral("CEP invalido")},
        {49, QStringLiteral("CEP sem praca de cobranca (nao localizado)")},
        {50, QStringLiteral("CEP referente a um Banco Correspondente")},
        {51, QStringLiteral("CEP incompativel com a unidade da federacao")},
        {52, QStringLiteral("Unidade da federacao invalida")},
        {53, QStringLiteral("Tipo/numero de inscricao do sacador/avalista invalidos")},
        {54, QStringLiteral("Sacador/Avalista nao informado")},
        {55, QStringLiteral("Nosso numero no Banco Correspondente nao informado")},
        {56, QStringLiteral("Codigo do Banco Correspondente nao informado")},
        {57, QStringLiteral("Codigo da multa invalido")},
        {58, QStringLiteral("Data da multa invalida")},
        {59, QStringLiteral("Valor/Percentual da multa invalido")},
        {60, QStringLiteral("Movimento para titulo nao cadastrado")},
        {61, QStringLiteral("Alteracao da agencia cobradora/dv invalida")},
        {62, QStringLiteral("Tipo de impressao invalido")},
        {63, QStringLiteral("Entrada para titulo ja cadastrado")},
        {64, QStringLiteral("Numero da linha invalido")},
        {65, QStringLiteral("A espécie de título não permite a instrução")},
        {72, QStringLiteral("Entrada de título Sem Registro")},
        {90, QStringLiteral("Identificador/Quantidade de Parcelas de carnê invalido")},
        {92, QStringLiteral("Data de Desconto Inválida")}};
    return m;
}

// For a settled title the reason columns of the CNAB 240 return tell how the payment arrived, not
// why something was refused. The same number thus reads differently by occurrence: 3 is an invalid
// segment code in Recusas240 and a payment at the bank itself here.
const Motivos& CanaisLiquidacao240()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Por saldo")},           {2, QStringLiteral("02-Por conta")},
        {3, QStringLiteral("03-No próprio banco")},    {4, QStringLiteral("04-Compensação eletrônica")},
        {5, QStringLiteral("05-Compensação convencional")}, {6, QStringLiteral("06-Arquivo magnético")},
        {7, QStringLiteral("07-Após feriado local")},  {8, QStringLiteral("08-Em cartório")},
        {9, QStringLiteral("09-Pagamento Parcial")}};
    return m;
}

// The movement code of the remittance; empty under CNAB 400 for an occurrence that
// this file form has no code for.
QString Movimento(TZUZuTipoOcorrencia tipo, bool cnab240)
{
    // With cnab240 true the result is never empty. With it false, granting or cancelling a
    // discount and changing other data give an empty text, which GerarRegistroTransacao400 turns
    // into an error.
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaConcederDesconto: return cnab240 ? QStringLiteral("10") : QString();
    case toRemessaCancelarDesconto: return cnab240 ? QStringLiteral("11") : QString();
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaNaoProtestar: return QStringLiteral("98");
    case toRemessaAlterarOutrosDados: return cnab240 ? QStringLiteral("31") : QString();
    // Registration and each type not named above share 01. GerarRegistroTransacao240 takes this
    // very code as the sign to write segments Q, R and S after segment P.
    default: return QStringLiteral("01");
    }
}

// The kinds of document of the CNAB 400 files and their codes, one table for the
// remittance and the return alike.
struct Especie400Codigo {
    const char* especie;
    int codigo;
};
// Both directions search this one list, so a pair added here is at once written by Especie400 and
// read back by EspecieDoCodigo400. Codes and names must each stay unique, because the first match
// wins.
constexpr Especie400Codigo kEspecies400[] = {{"DM", 1}, {"NP", 2}, {"NS", 3}, {"RC", 5},
                                             {"DS", 6}, {"LC", 7}, {"BDP", 8}, {"BCC", 19}};

// Turns a known name into its two-digit code, "DM" into "01" and "BCC" into "19". A text that is
// not in the table goes out trimmed but otherwise unchanged, which lets a title carry the code
// itself. The comparison is case sensitive.
QString Especie400(const QString& especieDoc)
{
    const QString e = especieDoc.trimmed();
    for (const Especie400Codigo& k : kEspecies400)
        if (e == QLatin1String(k.especie))
            return ZeroFill(k.codigo, 2);
    return e;
}

// The kind of document of a return code; empty for a code the table does not have.
QString EspecieDoCodigo400(int codigo)
{
    for (const Especie400Codigo& k : kEspecies400)
        if (k.codigo == codigo)
            return QLatin1String(k.especie);
    return QString();
}

// Stricter than Especie400: the result is a code of the list or an error. "DM" gives "02", and
// "02" is accepted as it stands, so a title may hold either form. "NS", which the CNAB 400 table
// knows, is refused here.
QString Especie240(const QString& especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const std::map<QString, QString> m = {
        {QStringLiteral("DM"), QStringLiteral("02")}, {QStringLiteral("NP"), QStringLiteral("12")},
        {QStringLiteral("RC"), QStringLiteral("17")}, {QStringLiteral("DS"), QStringLiteral("04")},
        {QStringLiteral("NR"), QStringLiteral("13")}, {QStringLiteral("AP"), QStringLiteral("20")},
        {QStringLiteral("CH"), QStringLiteral("97")}, {QStringLiteral("ND"), QStringLiteral("98")}};
    const auto it = m.find(e);
    if (it != m.end())
        return it->second;
    // These are the codes on the right-hand side of the map above. A kind added to the map needs
    // its code here as well, or a title holding the code directly would be refused while one
    // holding the name passes.
    static const QStringList codigos = {QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("12"),
                                        QStringLiteral("13"), QStringLiteral("17"), QStringLiteral("20"),
                                        QStringLiteral("97"), QStringLiteral("98")};
    if (!codigos.contains(e))
        RaiseBoleto(QStringLiteral("Espécie de documento informada incorretamente!"));
    return e;
}

// The one-digit wallet code of the CNAB 400 detail.
int CodigoCarteira(const QString& carteira)
{
    // Three-digit wallets shrink to the bank's single digit: 101 to 5, 201 to 6, 102 to 4. A
    // wallet that already has one digit, as the return files deliver it, passes through unchanged,
    // and a text that is not a number becomes 0. MontarCampoNossoNumero makes the opposite
    // conversion.
    const int n = StrToIntDef(carteira.trimmed(), 0);
    switch (n) {
    case 101: return 5;
    case 201: return 6;
    case 102: return 4;
    default: return n;
    }
}

// Dates before 2000 are not dates to this bank's CNAB 400 file.
QDate DesdeDoisMil(const QDate& d)
{
    // The null QDate stands for "no date" here, so an unset date and one of the last century end
    // in the same field content. The CNAB 400 detail passes the abatement and discount dates
    // through this; the due, fine and document dates go in directly.
    return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate();
}

// Anything other than pFisica counts as a company here. The payer goes through TipoPessoa instead,
// which takes a third code for the remaining kinds.
QString Inscricao240(TZUZuPessoa p)
{
    return p == pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

// The last character of a text, blank when it is empty.
QString UltimoCaractere(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s.right(1);
}

}  // namespace ZUZuBancoSantander_

namespace san = ZUZuBancoSantander_;

TZUZuBancoSantander::TZUZuBancoSantander(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpDiasMaximosBaixa240 = 99;  // segment P's write-off days: two digits
    fpNumero = 33;
    fpDigito = 7;
    fpNome = QStringLiteral("Santander");
    // Twelve digits without the check digit. LerRetorno240 raises this limit for the length of its
    // run, since the bank returns the number with the digit attached.
    fpTamanhoMaximoNossoNum = 12;
    fpTamanhoAgencia = 4;
    // The readers zero-fill the account they find to this length before ValidarDadosRetorno sees
    // it, so both return layouts hand over an account of the same width.
    fpTamanhoConta = 11;
    fpTamanhoCarteira = 3;
}

// ---------------------------------------------------------------------------
// Slip fields

QString TZUZuBancoSantander::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // fpModulo is shared by the calculations of this class, so its settings are put back to the
    // standard ones before the document is set. Leaving this out would let the settings of an
    // earlier calculation shape this digit.
    fpModulo.CalculoPadrao();
    fpModulo.Documento = t->NossoNumero();
    fpModulo.Calcular();
    return QString::number(fpModulo.DigitoFinal);
}

// Thirteen digits whose last is the check digit of the twelve before it are those twelve, the
// number the title was registered with; any other number is its own.
QString TZUZuBancoSantander::NossoNumeroRegistrado(TZUZuTitulo* t)
{
    if (!t)
        return QString();
    const QString nosso = t->NossoNumero();
    // Comparing the text with its own digits rules out thirteen characters that include a letter,
    // blank or separator. Such a number, like one of any other length, is returned untouched.
    if (nosso.size() != 13 || OnlyNumber(nosso) != nosso)
        return nosso;
    // The digit is calculated here over the first twelve digits. CalcularDigitoVerificador cannot
    // be used, because it takes the title's whole number, which at this point already includes the
    // digit to be tested.
    fpModulo.CalculoPadrao();
    fpModulo.Documento = nosso.left(12);
    fpModulo.Calcular();
    return QString::number(fpModulo.DigitoFinal) == nosso.right(1) ? nosso.left(12) : nosso;
}

// Besides building the printed text, this rewrites the title's wallet: the one-digit codes 4, 5
// and 6 become 102, 101 and 201. Other wallets, and texts that are not numbers (read as -1), stay
// as they are. Code that reads the wallet after this call sees the three-digit form;
// CodigoCarteira accepts both.
QString TZUZuBancoSantander::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    switch (StrToIntDef(t->Carteira().trimmed(), -1)) {
    case 4: t->setCarteira(QStringLiteral("102")); break;
    case 5: t->setCarteira(QStringLiteral("101")); break;
    case 6: t->setCarteira(QStringLiteral("201")); break;
    default: break;
    }
    // Twelve digits, a blank and the check digit: the number 1234567 is printed as 000001234567,
    // then a blank, then its digit.
    return PadLeft(t->NossoNumero(), 12, QLatin1Char('0')) + QLatin1Char(' ') + CalcularDigitoVerificador(t);
}

// The title plays no part, so the text is the same for all titles of one payee. Agency 1234 with
// digit 5 and payee code 7654321 gives 1234-5/7654321.
QString TZUZuBancoSantander::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->CodigoCedente;
}

QString TZUZuBancoSantander::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // The bank's free field: a fixed 9, seven digits of payee code, thirteen of nosso número with
    // its check digit, a fixed 0 and three of modality. That is 1 + 7 + 13 + 1 + 3 = 25 digits,
    // the length the free field has in a Brazilian slip's bar code, so a wider part has to be paid
    // for by another.
    const QString campoLivre = QStringLiteral("9") + ZeroFill(c->CodigoCedente.trimmed(), 7)
        + ZeroFill(t->NossoNumero() + CalcularDigitoVerificador(t), 13) + QStringLiteral("0")
        + ZeroFill(c->Modalidade.trimmed(), 3);
    return CodigoBarrasComDigito(this, QStringLiteral("033"), t, campoLivre, fpNome);
}

// Goes back from the movement codes that Movimento writes under both layouts to the occurrence
// type. Any code not listed, 1 included, is read as a registration.
TZUZuTipoOcorrencia TZUZuBancoSantander::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarControleParticipante;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtesto;
    case 98: return toRemessaNaoProtestar;
    default: return toRemessaRegistrar;
    }
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoSantander::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    // Starts the total that GerarRegistroTrailler400 writes. Without it the trailer of a second
    // file would also include the titles of the first.
    vTotalTitulos = Money();
    TZUZuCedente* c = Cedente();
    // Fields are given by one-based start column and width, and each begins where the one before
    // it ends: 1 to 11, 12 to 26, 27 to 46 and so on up to 400. A changed width therefore needs
    // the next start changed too. The remittance number passed in has no field in this header.
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 20, c->CodigoTransmissao.trimmed()).text(47, 30, c->Nome).literal(77, QStringLiteral("033"))
        .text(80, 15, QStringLiteral("SANTANDER")).date(95, 6, Clock::Today(), QStringLiteral("ddMMyy"))
        .zeros(101, 16).blanks(117, 275).literal(392, QStringLiteral("000")).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBancoSantander::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The detail has four columns for the fine as a percentage and no field to say that it is an
    // amount; segment R of CNAB 240 does have such a code. This check comes first, before the
    // title is changed or a record is built.
    ExigirMultaPercentual(t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const QString movimento = san::Movimento(t->OcorrenciaOriginal.Tipo, false);
    // Reached by granting or cancelling a discount and by changing other data, the three
    // occurrences that Movimento codes under CNAB 240 alone. Raising here keeps an empty movement
    // out of columns 109 and 110.
    if (movimento.isEmpty())
        RaiseBoleto(QStringLiteral("A ocorrência do título %1 (%2) não existe no arquivo CNAB 400 do Santander; use o CNAB 240.")
                        .arg(t->NossoNumero(), TipoOcorrenciaDescricaoPadrao(t->OcorrenciaOriginal.Tipo)));
    RecusarOcorrenciaSemCodigo(movimento, t, 400, fpNome);

    // The file holds seven digits of the nosso número: a number that needs more is refused.
    const QString nn = t->NossoNumero();
    // Everything before the last seven characters must be zeros. 000001234567 passes and is sent
    // as 1234567; 000011234567 is refused because its first five characters are 00001. A letter
    // there is refused as well.
    if (nn.size() > 7 && nn.left(nn.size() - 7).contains(QRegularExpression(QStringLiteral("[^0]"))))
        RaiseBoleto(QStringLiteral("Nosso número \"%1\" tem mais de 7 dígitos e não cabe no arquivo CNAB 400 do Santander.").arg(nn));

    const QDate venc = t->Vencimento();
    QString diasProtesto = QStringLiteral("00");
    // A protest date that is missing, or not later than the due date, leaves the days at 00 and
    // adds no instruction.
    if (t->DataProtesto().isValid() && t->DataProtesto() > venc) {
        // Two digits: a longer term is refused, never cut to its first two digits.
        TZUZuTitulo::ExigirPrazoProtesto(int(DiasEntre(venc, t->DataProtesto())), fpDiasMaximosProtesto);
        diasProtesto = ZeroFill(DiasEntre(venc, t->DataProtesto()), 2);
        // Protest days go out together with instruction 06. If neither instruction holds it, it
        // takes the first place when that is empty, and otherwise replaces the second, whatever
        // that held. The change is made in the title itself, so the record below picks it up and a
        // second run finds 06 already there.
        const QString seis = QStringLiteral("06");
        if (t->Instrucao1.trimmed() != seis && t->Instrucao2.trimmed() != seis) {
            if (t->Instrucao1.trimmed().isEmpty())
                t->Instrucao1 = seis;
            else
                t->Instrucao2 = seis;
        }
    }

    // The single-digit wallet decides more than column 108: with 5, that is wallet 101, the agency
    // and its digit go into columns 143 to 147, and with any other wallet five zeros do.
    const int carteira = san::CodigoCarteira(t->Carteira());
    const bool multa = t->PercentualMulta > 0;
    const TZUZuSacado& s = t->Sacado;
    // The check digit in column 70 is calculated over the whole nosso número, although columns 63
    // to 69 carry its last seven digits. Columns 384 and 385 hold the account's last character and
    // the account digit; LerRetorno400 takes the same two columns to put the account together
    // again. The sequence number is the count of entries already in the list plus one.
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("1")).literal(2, c->TipoInscricao() == pJuridica ? QStringLiteral("02") : QStringLiteral("01"))
        .number(4, 14, OnlyNumber(c->CNPJCPF()).trimmed()).text(18, 20, ZerosADireita(c->CodigoTransmissao.trimmed(), 20))
        .text(38, 25, t->SeuNumero).number(63, 7, nn.right(7)).literal(70, CalcularDigitoVerificador(t))
        .date(71, 6, san::DesdeDoisMil(t->DataAbatimento), QStringLiteral("ddMMyy")).blanks(77, 1)
        .literal(78, multa ? QStringLiteral("4") : QStringLiteral("0")).number(79, 4, Centesimos(t->PercentualMulta))
        .literal(83, QStringLiteral("00")).zeros(85, 13).blanks(98, 4)
        .date(102, 6, t->DataMulta, QStringLiteral("ddMMyy")).number(108, 1, carteira).literal(109, movimento)
        .text(111, 10, t->NumeroDocumento).date(121, 6, venc, QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("033"))
        .text(143, 5, carteira == 5 ? ZeroFill(OnlyNumber(c->Agencia()) + c->AgenciaDigito, 5) : QStringLiteral("00000"))
        .textRight(148, 2, san::Especie400(t->EspecieDoc)).literal(150, QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1.trimmed(), 2))
        .text(159, 2, ZeroFill(t->Instrucao2.trimmed(), 2)).number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, san::DesdeDoisMil(t->DataDesconto), QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).literal(219, TipoPessoa(s.Pessoa, "01", "02", "99"))
        .number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero).text(315, 12, s.Bairro).text(327, 8, OnlyNumber(s.CEP))
        .text(335, 15, s.Cidade).text(350, 2, s.UF).blanks(352, 30).literal(382, QStringLiteral(" I"))
        .text(384, 1, san::UltimoCaractere(c->Conta())).textRight(385, 1, c->ContaDigito).blanks(386, 6)
        .text(392, 2, diasProtesto).blanks(394, 1).number(395, 6, int(ARemessa.size()) + 1);
    QString registro = d.toString();

    // Starts at the detail's own number and is raised before each message record. With just the
    // header in the list, the detail is 2 and its messages are 3, 4 and so on.
    int seq = int(ARemessa.size()) + 1;
    // One extra record of type 2 per message line, each with fifty columns of text. Detail and
    // messages are joined by CRLF into one text and added together, so a failure while building
    // any of them adds none of the title's records.
    for (const QString& linha : t->Mensagem) {
        FixedRecord m = RegistroCnab(400, QStringLiteral("Mensagem"));
        m.literal(1, QStringLiteral("2")).blanks(2, 16).number(18, 20, c->CodigoTransmissao.trimmed()).blanks(38, 10)
            .literal(48, QStringLiteral("01")).text(50, 50, linha).blanks(100, 283).literal(383, QStringLiteral("I"))
            .text(384, 1, san::UltimoCaractere(c->Conta())).textRight(385, 1, c->ContaDigito).blanks(386, 9)
            .number(395, 6, ++seq);
        registro += CRLF + m.toString();
    }
    // The total grows only once the records are built, so a refused title is not counted.
    vTotalTitulos += t->ValorDocumento;
    AdicionarRegistro(ARemessa, registro);
}

void TZUZuBancoSantander::GerarRegistroTrailler400(QStringList& ARemessa)
{
    const QString ultima = ARemessa.isEmpty() ? QString() : ARemessa.last();
    // The count comes from the last six characters of the last entry, which are the sequence
    // number of the last record written. If that is 000007 the trailer declares 8, counting
    // itself. Records must therefore keep their number at the very end, and this method must run
    // after the titles.
    const int registros = StrToIntStrict(ultima.right(6)) + 1;
    FixedRecord t = RegistroCnab(400, QStringLiteral("Trailer"));
    t.literal(1, QStringLiteral("9")).number(2, 6, registros).number(8, 13, Centavos(vTotalTitulos))
        .zeros(21, 374).number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, t.toString());
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoSantander::GerarRegistroHeader240(int NumeroRemessa)
{
    // Segment numbers start again with each file. GerarRegistroTransacao240 continues from this
    // counter, so the header must be built before the first title.
    fSegmentos240 = 0;
    TZUZuCedente* c = Cedente();
    const QDate hoje = Clock::Today();
    const QString insc = san::Inscricao240(c->TipoInscricao());
    const QString cnpj = OnlyNumber(c->CNPJCPF()).trimmed();

    // Two records go out as one text: the file header and the header of the single batch. The
    // remittance number and today's date appear in both, with six columns for the number here and
    // eight in the batch header. The reader finds the date and number of a return file at the same
    // columns, 144 and 158.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.literal(1, QStringLiteral("03300000")).blanks(9, 8).literal(17, insc).number(18, 15, cnpj)
        .textRight(33, 15, c->CodigoTransmissao).blanks(48, 25).text(73, 30, c->Nome)
        .text(103, 30, QStringLiteral("BANCO SANTANDER")).blanks(133, 10).literal(143, QStringLiteral("1"))
        .date(144, 8, hoje, QStringLiteral("ddMMyyyy")).blanks(152, 6).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("040")).blanks(167, 74);
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.literal(1, QStringLiteral("033")).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).blanks(12, 2).literal(14, QStringLiteral("030"))
        .blanks(17, 1).literal(18, insc).number(19, 15, cnpj).blanks(34, 20).textRight(54, 15, c->CodigoTransmissao)
        .blanks(69, 5).text(74, 30, c->Nome).blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, hoje, QStringLiteral("ddMMyyyy")).blanks(200, 41);
    return TextoRemessa(a.toString() + CRLF + l.toString());
}

QString TZUZuBancoSantander::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString mov = san::Movimento(t->OcorrenciaOriginal.Tipo, true);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    // Resolved before the instructions are touched, so a title with an unknown kind of document is
    // refused unchanged.
    const QString especie = san::Especie240(t->EspecieDoc);

    // Protest and write-off instructions; the title keeps what is written.
    t->Instrucao1 = t->Instrucao1.trimmed();
    t->Instrucao2 = t->Instrucao2.trimmed();
    QString diasProtesto = QStringLiteral("00");
    if (t->DataProtesto().isValid() && t->DiasDeProtesto() > 0) {
        static const QStringList aceitos = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3"), QStringLiteral("9")};
        // With a protest term, an instruction the title already holds is kept if it is one of the
        // accepted codes. Otherwise the kind of days chooses it: 1 for calendar days, 2 for the
        // rest.
        if (!aceitos.contains(t->Instrucao1))
            t->Instrucao1 = t->TipoDiasProtesto() == diCorridos ? QStringLiteral("1") : QStringLiteral("2");
        diasProtesto = ZeroFill(t->DiasDeProtesto(), 2);
    } else {
        // Without a protest term, whatever the title held is replaced by 0, to match the 00 days
        // written next to it.
        t->Instrucao1 = QStringLiteral("0");
    }
    // An empty write-off instruction becomes 2. Unlike the protest instruction, a wrong value here
    // is not corrected but refused.
    if (t->Instrucao2.isEmpty())
        t->Instrucao2 = QStringLiteral("2");
    else if (t->Instrucao2 != QLatin1String("1") && t->Instrucao2 != QLatin1String("2") && t->Instrucao2 != QLatin1String("3"))
        RaiseBoleto(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    // The days between the due date and the write-off date, whichever comes first: never a
    // minus sign in the bank's digits, and a term longer than the two digits is refused.
    const int64_t prazoBaixa = t->DataBaixa().isValid() ? std::abs(DiasEntre(t->DataBaixa(), t->Vencimento())) : 0;
    // DiasEntre counts from its first date to its second, so a write-off after the due date comes
    // out negative before std::abs. Due on the 10th and written off on the 25th of one month gives
    // 15, written as 15; five days gives 05. Without a write-off date the term is 0 and the field
    // 00.
    TZUZuTitulo::ExigirPrazoBaixa(int(prazoBaixa), fpDiasMaximosBaixa240);
    const QString diasBaixa = t->DataBaixa().isValid() ? ZeroFill(prazoBaixa, 2) : QStringLiteral("00");

    // The codes do not follow a simple order: linked is 5, pledged 3 and discounted 4. A
    // characteristic outside these four stops the title before any segment is built.
    QString carac;
    switch (c->CaracTitulo) {
    case tcSimples: carac = QStringLiteral("1"); break;
    case tcVinculada: carac = QStringLiteral("5"); break;
    case tcCaucionada: carac = QStringLiteral("3"); break;
    case tcDescontada: carac = QStringLiteral("4"); break;
    default: RaiseBoleto(QStringLiteral("Característica de título \"Vendor\" não é aceita na cobrança do Santander."));
    }
    // Fixed-amount and percentage discounts up to a date are 1 and 2; the kinds after
    // them keep their place in the national table (3 to 6); a cancellation sends none.
    const TZUZuTipoDesconto tipoDesconto = TipoDoDesconto(t);
    const int codigoDesconto = tipoDesconto == tdCancelamentoDesconto ? 0 : int(tipoDesconto);

    // Four digits of agency and one check digit, split again by position below: agency 1234 with
    // digit 5 gives 12345, then left(4) and mid(4, 1). AgenciaDigito has to hold its one character
    // for the split to fall in the right place.
    const QString agencia = ZeroFill(OnlyNumber(c->Agencia()) + c->AgenciaDigito, 5);
    // The last nine digits of the account and one digit after them. An account held as 00123456789
    // loses its two leading zeros and goes out as 123456789; the digit then stands at index 9.
    const QString conta = ZeroFill(OnlyNumber(c->Conta()).right(9), 9) + ZeroFill(OnlyNumber(c->ContaDigito).left(1), 1);

    // Segments are numbered as they are written, from the first title of the file, so
    // that a title with segment P alone leaves no gap; a refused title numbers nothing.
    int seq = fSegmentos240;
    // Writes the first seventeen columns that all segments share. Each call takes the next segment
    // number, so it must be called once per segment and in the order in which the segments go into
    // the text.
    auto inicio = [&](FixedRecord& r, const char* segmento) {
        r.literal(1, QStringLiteral("03300013")).number(9, 5, ++seq).literal(14, QLatin1String(segmento))
            .blanks(15, 1).literal(16, mov);
    };

    // These two flags choose between real and neutral fields in segment P. Without interest the
    // interest code is 3 and its date is null; with interest, an empty CodigoMora counts as 1.
    // Without a discount amount the discount date is null.
    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // The account with its digit is written twice, in columns 23 to 32 and again in 33 to 42. The
    // nosso número takes columns 45 to 56 and its check digit follows in 57; these thirteen digits
    // come back together in segment T of the return.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    inicio(p, "P");
    p.literal(18, agencia.left(4)).literal(22, agencia.mid(4, 1)).literal(23, conta.left(9)).literal(32, conta.mid(9, 1))
        .literal(33, conta.left(9)).literal(42, conta.mid(9, 1)).blanks(43, 2).number(45, 12, t->NossoNumero())
        .literal(57, CalcularDigitoVerificador(t)).literal(58, carac)
        .literal(59, c->TipoCarteira == tctRegistrada ? QStringLiteral("1") : QStringLiteral("2"))
        .literal(60, c->TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1")).blanks(61, 2)
        .text(63, 15, t->NumeroDocumento).date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy"))
        .number(86, 15, Centavos(t->ValorDocumento)).literal(101, QStringLiteral("0000")).literal(105, QStringLiteral("0"))
        .blanks(106, 1).text(107, 2, especie).literal(109, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy"))
        .text(118, 1, juros ? (t->CodigoMora().isEmpty() ? QStringLiteral("1") : t->CodigoMora()) : QStringLiteral("3"))
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, Centavos(t->ValorMoraJuros)).number(142, 1, codigoDesconto)
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, Centavos(t->ValorDesconto)).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, t->SeuNumero).text(221, 1, t->Instrucao1)
        .literal(222, diasProtesto).text(224, 1, t->Instrucao2).literal(225, QStringLiteral("0")).literal(226, diasBaixa)
        .literal(228, QStringLiteral("00")).blanks(230, 11);
    QString texto = p.toString();

    // Only a registration sends the payer, the fine and the messages. Other commands, such as a
    // write-off or a new due date, consist of segment P alone.
    if (mov == QLatin1String("01")) {
        // Seven message lines at most: two in segment R and five in segment S.
        ExigirLinhasMensagem(t, 7);
        const TZUZuSacado& s = t->Sacado;
        const TZUZuSacadoAvalista& av = s.SacadoAvalista;
        // Filled to eight digits so that the two parts can be cut by position: 1234567 becomes
        // 01234567 and is written as 01234 and 567.
        const QString cep = ZeroFill(OnlyNumber(s.CEP), 8);
        FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
        inicio(q, "Q");
        q.literal(18, TipoPessoa(s.Pessoa, "1", "2", "9")).number(19, 15, OnlyNumber(s.CNPJCPF).trimmed())
            .text(34, 40, s.NomeSacado.trimmed())
            .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
            .text(114, 15, s.Bairro.trimmed()).literal(129, cep.left(5)).literal(134, cep.mid(5, 3))
            .text(137, 15, s.Cidade.trimmed()).text(152, 2, s.UF)
            .literal(154, av.CNPJCPF.isEmpty() ? QStringLiteral("0") : TipoPessoa(av.Pessoa, "1", "2", "9"))
            .number(155, 15, OnlyNumber(av.CNPJCPF)).text(170, 40, av.NomeAvalista).zeros(210, 12).blanks(222, 19);

        // PercentualMulta holds the fine in both of its forms, and MultaValorFixo tells whether it
        // is an amount (code 1) or a percentage (code 2). With no fine, the code, date and value
        // all take their neutral form.
        const bool multa = t->PercentualMulta > 0;
        // A line the title does not have becomes forty blanks, and a shorter one is padded to
        // forty, so each line keeps its own forty-column place when several are joined.
        auto linha = [&t](int i) { return i < t->Mensagem.size() ? PadRight(t->Mensagem[i], 40) : QString(40, QLatin1Char(' ')); };
        FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
        inicio(r, "R");
        r.literal(18, QStringLiteral("0")).zeros(19, 8).zeros(27, 15).blanks(42, 24)
            .literal(66, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
            .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy"))
            .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 10).text(100, 40, linha(0))
            .text(140, 40, linha(1)).blanks(180, 61);

        QString demais;
        for (int i = 2; i < qMin<int>(int(t->Mensagem.size()), 7); ++i)
            demais += linha(i);
        FixedRecord sg = RegistroCnab(240, QStringLiteral("Segmento S"));
        inicio(sg, "S");
        sg.literal(18, QStringLiteral("2")).text(19, 200, demais).blanks(219, 22);
        texto += CRLF + q.toString() + CRLF + r.toString() + CRLF + sg.toString();
    }
    // Saved once all segments exist. If four segments came before, a registration takes numbers 5
    // to 8 and leaves 8 here; if an exception leaves the method earlier, the counter still says 4.
    fSegmentos240 = seq;
    return texto;
}

QString TZUZuBancoSantander::GerarRegistroTrailler240(QStringList&)
{
    // Both totals are derived from the segment count. The batch adds its own header and trailer,
    // the file adds two more for the file header and trailer: eight segments give 10 and 12. The
    // counter is cleared once its value has been taken.
    const int segmentos = fSegmentos240;
    fSegmentos240 = 0;
    const int banco = ZUZuBanco()->Numero();
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    l.number(1, 3, banco).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, segmentos + 2).blanks(24, 217);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, banco).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, segmentos + 4).blanks(30, 211);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// Return files

void TZUZuBancoSantander::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list needs at least one line, since first() has no result for an empty one. The
    // reference points into ARetorno, so the list must not be changed while the header is in use.
    const QString& h = ARetorno.first();
    // A bank field that is not a number reads as -1, which cannot equal fpNumero, so a file of
    // another kind is refused along with files of other banks.
    if (Inteiro(h, 1, 3, -1) != fpNumero)
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do banco") + CRLF + fpNome);

    const QString codigo = Campo(h, 53, 9).trimmed();
    const QString nome = Campo(h, 73, 30).trimmed();
    const QString agencia = Campo(h, 33, 4);
    const QString digitoAgencia = Campo(h, 37, 1);
    const QString conta = ZeroFill(OnlyNumber(Campo(h, 38, 9)), fpTamanhoConta);
    const QString digitoConta = Campo(h, 47, 1);
    const int tipoInscricao = Inteiro(h, 17, 1);
    // The registration field is right-aligned in columns 18 to 32. A CPF is its last eleven
    // digits, from column 22, and a CNPJ its last fourteen, from column 19.
    const QString inscricao = tipoInscricao == 1 ? Campo(h, 22, 11) : Campo(h, 19, 14);

    // Comes before any change to the payee or the title list, so a file refused at this point
    // leaves both as they were. The payee is then overwritten only if LeCedenteRetorno asks for
    // it.
    ValidarDadosRetorno(agencia, conta, inscricao);
    if (b->LeCedenteRetorno) {
        c->setTipoInscricao(tipoInscricao == 1 ? pFisica : pJuridica);
        c->Nome = nome;
        c->CodigoCedente = codigo;
        c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        c->AgenciaDigito = digitoAgencia;
        c->setConta(conta);
        c->ContaDigito = digitoConta;
    }

    b->ListadeBoletos().Clear();
    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);

    // The thirteen digits of segment T exceed the limit of twelve set in the constructor. The
    // guard is created before the new limit is assigned, so that it can hold the earlier value and
    // put it back when the method is left.
    GuardaTamanhoNossoNumero guarda(this);
    fpTamanhoMaximoNossoNum = 13;

    TZUZuTitulo* t = nullptr;
    // The first and the last line, the file's header and trailer, are passed over. Lines in
    // between count by the letter in column 14: T starts a title, U completes the latest one, and
    // others, such as the batch header and trailer, are ignored. The order of T before its U
    // therefore matters.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            // The thirteen digits the bank returns: the nosso número followed by its check digit,
            // as segment P sent them (NossoNumeroRegistrado gives the number registered).
            t->setNossoNumero(Campo(l, 41, 13));
            t->setCarteira(Campo(l, 54, 1));
            t->NumeroDocumento = Campo(l, 55, 15);
            t->setVencimento(DataDDMMAAAA(l, 70));
            t->ValorDocumento = Valor(l, 78, 15);
            t->SeuNumero = Campo(l, 101, 25);
            // As with the payee, the payer's number is right-aligned: for a person the last eleven
            // of columns 129 to 143, for anything else all fifteen.
            if (Campo(l, 128, 1) == QLatin1String("1")) {
                t->Sacado.Pessoa = pFisica;
                t->Sacado.CNPJCPF = Campo(l, 133, 11).trimmed();
            } else {
                t->Sacado.Pessoa = pJuridica;
                t->Sacado.CNPJCPF = Campo(l, 129, 15).trimmed();
            }
            t->Sacado.NomeSacado = Campo(l, 144, 40).trimmed();
            t->ValorDespesaCobranca = Valor(l, 194, 15);

            const QString cod = Campo(l, 16, 2);
            const int n = Inteiro(l, 16, 2);
            // These six occurrences come with reason codes. For 03, 17, 26 and 30 the type is set
            // directly, so it does not depend on the table that LayoutRemessa selects; code 17,
            // for instance, has another meaning in Ocorrencias400.
            if (cod == QLatin1String("03") || cod == QLatin1String("06") || cod == QLatin1String("09")
                || cod == QLatin1String("17") || cod == QLatin1String("26") || cod == QLatin1String("30")) {
                if (cod == QLatin1String("03"))
                    t->OcorrenciaOriginal.Tipo = toRetornoRegistroRecusado;
                else if (cod == QLatin1String("26"))
                    t->OcorrenciaOriginal.Tipo = toRetornoInstrucaoRejeitada;
                else if (cod == QLatin1String("30"))
                    t->OcorrenciaOriginal.Tipo = toRetornoAlteracaoDadosRejeitados;
                else if (cod == QLatin1String("17"))
                    t->OcorrenciaOriginal.Tipo = toRetornoLiquidadoAposBaixaOuNaoRegistro;
                else
                    t->OcorrenciaOriginal.LerCodigo(n);
                // Up to five reasons of two digits, at columns 209, 211, 213, 215 and 217; zeros
                // mark an unused place. The type has to be set before this loop, because
                // CodMotivoRejeicaoToDescricao chooses its table by it.
                for (int p = 209; p <= 217; p += 2) {
                    const int motivo = Inteiro(l, p, 2);
                    if (motivo > 0) {
                        t->MotivoRejeicaoComando.append(Campo(l, p, 2));
                        t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, motivo));
                    }
                }
            } else if (cod == QLatin1String("02") || cod == QLatin1String("11") || cod == QLatin1String("12")
                       || cod == QLatin1String("13") || cod == QLatin1String("14")) {
                t->OcorrenciaOriginal.LerCodigo(n);
            } else {
                // Types fixed for this layout, found by the two characters of the code. The DDA
                // codes 51 to 53 agree with Ocorrencias240. No reasons are read for these
                // occurrences.
                static const std::map<QString, TZUZuTipoOcorrencia> diretos = {
                    {QStringLiteral("04"), toRetornoTransferenciaCarteiraEntrada},
                    {QStringLiteral("05"), toRetornoTransferenciaCarteiraBaixa},
                    {QStringLiteral("19"), toRetornoRecebimentoInstrucaoProtestar},
                    {QStringLiteral("20"), toRetornoRecebimentoInstrucaoSustarProtesto},
                    {QStringLiteral("23"), toRetornoEntradaEmCartorio},
                    {QStringLiteral("24"), toRetornoRetiradoDeCartorio},
                    {QStringLiteral("25"), toRetornoBaixaPorProtesto},
                    {QStringLiteral("27"), toRetornoAlteracaoUsoCedente},
                    {QStringLiteral("28"), toRetornoDebitoTarifas},
                    {QStringLiteral("29"), toRetornoOcorrenciasDoSacado},
                    {QStringLiteral("32"), toRetornoIOFInvalido},
                    {QStringLiteral("51"), toRetornoTituloDDAReconhecidoPagador},
                    {QStringLiteral("52"), toRetornoTituloDDANaoReconhecidoPagador},
                    {QStringLiteral("53"), toRetornoTituloDDARecusadoCIP}};
                const auto it = diretos.find(cod);
                // Any other code is a return occurrence of the bank's table (or "other
                // occurrences"), never left as the remittance's registration.
                if (it != diretos.end())
                    t->OcorrenciaOriginal.Tipo = it->second;
                else
                    t->OcorrenciaOriginal.LerCodigo(n);
            }
        } else if (segmento == QLatin1String("U")) {
            if (!t)
                continue;  // no title to complete yet
            // Five amounts of fifteen columns follow one another from 18 to 92; columns 93 to 107
            // are passed over, and two more amounts start at 108. The values belong to the title
            // that the last T line created.
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorRecebido = Valor(l, 78, 15);
            // The face value is the T line's; the paid amount (interest included) stands for it
            // only when the bank left the T line's amount empty.
            if (t->ValorDocumento.isZero())
                t->ValorDocumento = t->ValorRecebido;
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
            t->DataOcorrencia = DataDDMMAAAA(l, 138);
            t->DataCredito = DataDDMMAAAA(l, 146);
        }
    }
}

void TZUZuBancoSantander::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    const int banco = Inteiro(h, 77, 3, -1);
    // Two bank numbers are accepted in this layout, 33 and 353, whereas the CNAB 240 reader
    // compares with fpNumero alone. A field that is not a number reads as -1 and is refused.
    if (banco != 33 && banco != 353)
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);

    // The payee's agency, account and registration are taken from the first line after the header,
    // not from the header itself. In a file that has just its header this text is empty.
    const QString primeira = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const QString nome = Campo(h, 47, 30).trimmed();
    const QString agencia = Campo(primeira, 18, 4).trimmed();
    // The account is split in this layout: eight digits in columns 22 to 29 and the last one in
    // column 384, with the check digit in 385. 12345678 and 9 are joined to 123456789 and filled
    // to 00123456789.
    const QString conta = ZeroFill(OnlyNumber(Campo(primeira, 22, 8).trimmed()) + Campo(primeira, 384, 1), fpTamanhoConta);
    const QString digitoConta = Campo(primeira, 385, 1);
    const int tipoInscricao = Inteiro(primeira, 2, 2);
    const QString inscricao = tipoInscricao == 1 ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14);

    const QDate data = DataDDMMAA(h, 95);
    b->DataCreditoLanc = data;
    ValidarDadosRetorno(agencia, conta, inscricao);
    b->DataArquivo = data;
    if (b->LeCedenteRetorno) {
        c->setTipoInscricao(tipoInscricao == 1 ? pFisica : pJuridica);
        c->Nome = nome;
        c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        // No column is read for the agency digit, so a payee taken from the file gets 0.
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(conta);
        c->ContaDigito = digitoConta;
    }
    b->ListadeBoletos().Clear();

    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        // Of the lines between the first and the last, those that begin with 1 are titles; all
        // others are skipped.
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        // Seven digits without the check digit, unlike the thirteen of the CNAB 240 return, so the
        // usual limit on the number's length does not have to be raised.
        t->setNossoNumero(Campo(l, 63, 7));
        t->setCarteira(Campo(l, 108, 1));
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->NumeroDocumento = Campo(l, 117, 10);
        // Reasons are looked for only when columns 135 and 136 hold a number above zero. There are
        // three places of three characters, at 137, 140 and 143, and blank ones are skipped. The
        // occurrence was read just before, because the description needs its type.
        if (Inteiro(l, 135, 2) > 0) {
            for (int p = 137; p <= 143; p += 3) {
                const QString motivo = Campo(l, p, 3);
                if (motivo == QLatin1String("   "))
                    continue;
                t->MotivoRejeicaoComando.append(motivo);
                t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, Inteiro(l, p, 3)));
            }
        }
        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        const QString especie = san::EspecieDoCodigo400(Inteiro(l, 174, 2));
        // A code that is not in kEspecies400 leaves the title's kind of document as it was,
        // instead of blanking it.
        if (!especie.isEmpty())
            t->EspecieDoc = especie;
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        // The layout reports this in two separate amounts, at columns 202 and 267, and the title
        // keeps their sum.
        t->ValorMoraJuros = Valor(l, 202, 13) + Valor(l, 267, 13);
        t->ValorIOF = Valor(l, 215, 13);
        t->ValorAbatimento = Valor(l, 228, 13);
        t->ValorDesconto = Valor(l, 241, 13);
        t->ValorRecebido = Valor(l, 254, 13);
        t->ValorOutrosCreditos = Valor(l, 280, 13);
        // Only N means not accepted; any other character, a blank included, counts as accepted.
        t->Aceite = Campo(l, 294, 1) == QLatin1String("N") ? atNao : atSim;
        // Zeros or blanks mean that no credit date was reported, and the title's date is then left
        // alone.
        if (Inteiro(l, 296, 6) > 0)
            t->DataCredito = DataDDMMAA(l, 296);
        t->Sacado.NomeSacado = Campo(l, 302, 36);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoSantander::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // The table follows the configured LayoutRemessa, not the file being read, so the two must
    // agree: code 17 gives toRetornoLiquidadoAposBaixaOuNaoRegistro with c240 and
    // toRetornoLiquidadoEmCartorio otherwise. The common table is tried next. A code in neither,
    // such as 18, becomes toRetornoOutrasOcorrencias.
    const TabelaRetorno& proprio = ZUZuBoleto()->LayoutRemessa == c240 ? san::Ocorrencias240() : san::Ocorrencias400();
    TZUZuTipoOcorrencia tipo = TipoDoCodigo(proprio, CodOcorrencia);
    if (tipo == toTipoOcorrenciaNenhum)
        tipo = TipoDoCodigo(san::OcorrenciasComuns(), CodOcorrencia);
    return tipo == toTipoOcorrenciaNenhum ? toRetornoOutrasOcorrencias : tipo;
}

QString TZUZuBancoSantander::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // The layout's table comes first, which matters for a type listed in both. Under CNAB 240
    // toRetornoProtestado gives 25, although the common table has it as 15; under CNAB 400 it
    // gives 15. Changing the order would change the codes returned.
    const TabelaRetorno& proprio = ZUZuBoleto()->LayoutRemessa == c240 ? san::Ocorrencias240() : san::Ocorrencias400();
    QString codigo = CodigoDoTipo(proprio, TipoOcorrencia);
    if (codigo.isEmpty())
        codigo = CodigoDoTipo(san::OcorrenciasComuns(), TipoOcorrencia);
    // A type found in neither table is given as 02, the confirmed entry.
    return codigo.isEmpty() ? QStringLiteral("02") : codigo;
}

QString TZUZuBancoSantander::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    // The caption is found through the code, not the type, so code and caption belong to the same
    // row even for a type that stands in two rows. A type without a code of its own gets the
    // caption of 02.
    const int codigo = StrToIntDef(TipoOCorrenciaToCod(TipoOcorrencia), 0);
    const TabelaRetorno& proprio = ZUZuBoleto()->LayoutRemessa == c240 ? san::Ocorrencias240() : san::Ocorrencias400();
    for (const TabelaRetorno* tabela : {&proprio, &san::OcorrenciasComuns()})
        for (const LinhaRetorno& l : *tabela)
            if (l.codigo == codigo)
                return l.texto;
    return QString();
}

QString TZUZuBancoSantander::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    if (ZUZuBoleto()->LayoutRemessa != c240) {
        const QString texto = TextoDoMotivo(&san::Motivos400(), CodMotivo);
        // Any layout other than c240 ends here. An unlisted reason keeps its number in front of
        // the general text: 5 gives "005 - Outros Motivos".
        return texto.isEmpty() ? ZeroFill(CodMotivo, 3) + QStringLiteral(" - Outros Motivos") : texto;
    }
    // Under CNAB 240 the occurrence decides what the number means: a refused command looks in
    // Recusas240, the five settlement types look in CanaisLiquidacao240. Any other occurrence gets
    // its number with two digits and the general text, so 8 gives "08 - Outros Motivos".
    switch (TipoOcorrencia) {
    case toRetornoComandoRecusado: return TextoDoMotivo(&san::Recusas240(), CodMotivo);
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro: return TextoDoMotivo(&san::CanaisLiquidacao240(), CodMotivo);
    default: return ZeroFill(CodMotivo, 2) + QStringLiteral(" - Outros Motivos");
    }
}
