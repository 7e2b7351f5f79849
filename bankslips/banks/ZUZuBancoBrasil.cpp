/*
 * Composes the nosso número, bar code, CNAB 240 and CNAB 400 remittance records for Banco do
 * Brasil, and reads the return files back into titles. The length of the payee's convênio steers
 * most of it: it decides how the nosso número is put together, which CNAB 400 record type is
 * written and which columns a reader uses. FormatarNossoNumero is the common source for the check
 * digit, the printed field, the bar code and the remittances, and the readers check or strip the
 * same prefix on the way back. In a remittance the header comes first, then the titles, then the
 * trailer, because counts and sequence numbers are derived from the list passed along. While a
 * return is read, the shared field fpTamanhoMaximoNossoNum holds a wider value, so setting it and
 * putting it back is part of the control flow.
 */
#include "bankslips/banks/ZUZuBancoBrasil.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace {

// The last `k` digits of a stored nosso número. The model pads it with zeros to the
// width it accepted, which may be wider than the digits the bank composes with the
// convênio: the sequence digits are the rightmost ones, and a number whose
// significant digits do not fit is refused instead of being cut.
QString Sequencia(const QString& nossoNumero, int k)
{
    // A short number is filled up on the left: "123" with k = 7 becomes "0000123". An empty number
    // therefore becomes all zeros instead of an error.
    if (nossoNumero.size() <= k)
        return nossoNumero.rightJustified(k, QLatin1Char('0'));
    // With k = 5, "0000012345" has the excess "00000" and gives "12345", while "0000112345" has
    // the excess "00001" and raises: its last five digits alone would be the number of a different
    // title.
    const QString excesso = nossoNumero.left(nossoNumero.size() - k);
    for (QChar c : excesso)
        if (c != QLatin1Char('0'))
            RaiseBoleto(QStringLiteral("Tamanho Máximo do Nosso Número é: ") + QString::number(k));
    return nossoNumero.right(k);
}

// Compares text, not value: the carteira is trimmed, but "018" does not match "18". Code that has
// already turned the carteira into a number uses IntEm instead.
bool CarteiraEm(const QString& carteira, std::initializer_list<const char*> lista)
{
    const QString w = carteira.trimmed();
    for (const char* c : lista)
        if (w == QLatin1String(c))
            return true;
    return false;
}

// The bank composes the nosso número of a detail with the agreement it belongs to (4, 6 or 7
// digits in front of the sequence): a detail whose number begins with another agreement is
// the title of another payee, refused before a title is made of it. A text that is not
// all digits, or a free number of 17 digits (agreement of 6, no agreement in front), is left
// to the reader.
void ConferirConvenioDoDetalhe(const QString& convenio, const QString& composto, bool livre17)
{
    // k is the width the agreement takes inside the composed number: 4 for up to four digits, 6
    // for five or six, 7 for seven. A longer agreement gives 0 and ends the check, since
    // FormatarNossoNumero puts no prefix in front of such numbers. These widths have to stay equal
    // to the ones used there.
    const int c = int(convenio.size());
    const int k = c <= 4 ? 4 : (c <= 6 ? 6 : (c == 7 ? 7 : 0));
    // At least one sequence digit must follow the agreement, so a blank or shorter field passes
    // unchecked. For the agreement "1234567", the text "12345670000000042" is accepted by its
    // first seven digits, and one that starts with "7654321" raises.
    if (k == 0 || livre17 || composto.size() < k + 1 || OnlyNumber(composto) != composto)
        return;
    if (composto.left(k) != ZeroFill(convenio, k))
        RaiseBoleto(QStringLiteral("O nosso número %1 do arquivo é de outro convênio, não do convênio %2 do Cedente!")
                        .arg(composto, convenio));
}

bool IntEm(int v, std::initializer_list<int> lista)
{
    for (int x : lista)
        if (x == v)
            return true;
    return false;
}

}  // namespace

// The occurrence texts of the returns, shared by the layouts on this bank's pattern.
namespace ZUZuBancoBrasilTextos {

// Keyed by the numeric occurrence code, the form in which TipoOcorrenciaToDescricao looks it up.
// The two layouts give one code different meanings, for example 15 is "Franco de Pagamento" here
// and "Liquidação em Cartório" in Textos400, so the tables cannot be merged. The static table is
// built on the first call, and the reference stays valid until the program ends.
const TabelaTextos& Textos240()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02 – Entrada confirmada")},
        {3, QStringLiteral("03 – Entrada Rejeitada")},
        {4, QStringLiteral("04 – Transferência de Carteira/Entrada")},
        {5, QStringLiteral("05 – Transferência de Carteira/Baixa")},
        {6, QStringLiteral("06 – Liquidação")},
        {9, QStringLiteral("09 – Baixa")},
        {11, QStringLiteral("11 – Títulos em Carteira (em ser)")},
        {12, QStringLiteral("12 – Confirmação Recebimento Instrução de Abatimento")},
        {13, QStringLiteral("13 – Confirmação Recebimento Instrução de Cancelamento Abatimento")},
        {14, QStringLiteral("14 – Confirmação Recebimento Instrução Alteração de Vencimento")},
        {15, QStringLiteral("15 – Franco de Pagamento")},
        {17, QStringLiteral("17 – Liquidação Após Baixa ou Liquidação Título Não Registrado")},
        {19, QStringLiteral("19 – Confirmação Recebimento Instrução de Protesto")},
        {20, QStringLiteral("20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto")},
        {23, QStringLiteral("23 – Remessa a Cartório")},
        {24, QStringLiteral("24 – Retirada de Cartório e Manutenção em Carteira")},
        {25, QStringLiteral("25 – Protestado e Baixado")},
        {26, QStringLiteral("26 – Instrução Rejeitada")},
        {27, QStringLiteral("27 – Confirmação do Pedido de Alteração de Outros Dados")},
        {28, QStringLiteral("28 – Débito de Tarifas/Custas")},
        {29, QStringLiteral("29 – Ocorrências do Sacado")},
        {30, QStringLiteral("30 – Alteração de Dados Rejeitada")},
        {44, QStringLiteral("44 – Título pago com cheque devolvido")},
        {50, QStringLiteral("50 – Título pago com cheque pendente de compensação")},
    };
    return m;
}

// Counterpart of Textos240 for the CNAB 400. A code without an entry leads to an empty description
// in TipoOcorrenciaToDescricao, not to an error, so a code added to TipoOCorrenciaToCod needs its
// text here as well.
const TabelaTextos& Textos400()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Confirmação de Entrada de Título")},
        {3, QStringLiteral("03-Comando recusado")},
        {5, QStringLiteral("05-Liquidado sem registro")},
        {6, QStringLiteral("06-Liquidação Normal")},
        {7, QStringLiteral("07-Liquidação por Conta")},
        {8, QStringLiteral("08-Liquidação por Saldo")},
        {9, QStringLiteral("09-Baixa de Título")},
        {10, QStringLiteral("10-Baixa Solicitada")},
        {11, QStringLiteral("11-Titulos em Ser")},
        {12, QStringLiteral("12-Abatimento Concedido")},
        {13, QStringLiteral("13-Abatimento Cancelado")},
        {14, QStringLiteral("14-Alteração de Vencimento do Titulo")},
        {15, QStringLiteral("15-Liquidação em Cartório")},
        {16, QStringLiteral("16-Confirmação de alteração de juros de mora")},
        {19, QStringLiteral("19-Confirmação de recebimento de instruções para protesto")},
        {20, QStringLiteral("20-Débito em Conta")},
        {21, QStringLiteral("21-Alteração do Nome do Sacado")},
        {22, QStringLiteral("22-Alteração do Endereço do Sacado")},
        {23, QStringLiteral("23-Indicação de encaminhamento a cartório")},
        {24, QStringLiteral("24-Sustar Protesto")},
        {25, QStringLiteral("25-Dispensar Juros")},
        {28, QStringLiteral("28-Manutenção de titulo vencido")},
        {31, QStringLiteral("31-Conceder desconto")},
        {32, QStringLiteral("32-Não conceder desconto")},
        {33, QStringLiteral("33-Retificar desconto")},
        {34, QStringLiteral("34-Alterar data para desconto")},
        {35, QStringLiteral("35-Cobrar multa")},
        {36, QStringLiteral("36-Dispensar multa")},
        {37, QStringLiteral("37-Dispensar indexador")},
        {38, QStringLiteral("38-Dispensar prazo limite para recebimento")},
        {39, QStringLiteral("39-Alterar prazo limite para recebimento")},
        {44, QStringLiteral("44-Título pago com cheque devolvido")},
        {46, QStringLiteral("46-Título pago com cheque, aguardando compensação")},
        {72, QStringLiteral("72-Alteração de tipo de cobrança")},
        {96, QStringLiteral("96-Despesas de Protesto")},
        {97, QStringLiteral("97-Despesas de Sustação de Protesto")},
        {98, QStringLiteral("98-Débito de Custas Antecipadas")},
    };
    return m;
}

}  // namespace ZUZuBancoBrasilTextos

namespace {

using ZUZuBancoBrasilTextos::Textos240;
using ZUZuBancoBrasilTextos::Textos400;

// Rejection reasons of a CNAB 240 entry (the standard reasons of the bank files).
const Motivos& MotivosRecusa240()
{
    // Consulted for toRetornoRegistroRecusado in the CNAB 240, which is occurrence 3 there. The
    // codes have gaps, for example between 67 and 88, so a lookup has to cope with a missing key,
    // as the one in CodMotivoRejeicaoToDescricao does by answering an empty text.
    static const Motivos m = {
        {1, QStringLiteral("Codigo do banco invalido")},
        {2, QStringLiteral("Codigo do registro detalhe invalido")},
        {3, QStringLiteral("Codigo do segmento invalido")},
        {4, QStringLiteral("Codigo do movimento nao permitido para a carteira")},
        {5, QStringLiteral("Codigo do movimento invalido")},
        {6, QStringLiteral("Tipo/numero de inscricao do cedente invalidos")},
        {7, QStringLiteral("Agencia/Conta/DV invalido")},
        {8, QStringLiteral("Nosso numero invalido")},
        {9, QStringLiteral("Nosso numero duplicado")},
        {10, QStringLiteral("Carteira invalida")},
        {11, QStringLiteral("Forma de cadastramento do titulo invalido")},
        {12, QStringLiteral("Tipo de documento invalido")},
        {13, QStringLiteral("Identificacao da emissao do bloqueto invalida")},
        {14, QStringLiteral("Identificacao da distribuicao do bloqueto invalida")},
        {15, QStringLiteral("Caracteristicas da cobranca incompativeis")},
        {16, QStringLiteral("Data de vencimento invalida")},
        {17, QStringLiteral("Data de vencimento anterior a data de emissao")},
        {18, QStringLiteral("Vencimento fora do prazo de operacao")},
        {19, QStringLiteral("Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias")},
        {20, QStringLiteral("Valor do titulo invalido")},
        {21, QStringLiteral("Especie do titulo invalida")},
        {22, QStringLiteral("Especie nao permitida para a carteira")},
        {23, QStringLiteral("Aceite invalido")},
        {24, QStringLiteral("Data da emissao invalida")},
        {25, QStringLiteral("Data da emissao posterior a data")},
        {26, QStringLiteral("Codigo de juros de mora invalido")},
        {27, QStringLiteral("Valor/Taxa de juros de mora invalido")},
        {28, QStringLiteral("Codigo do desconto invalido")},
        {29, QStringLiteral("Valor do desconto maior ou igual ao valor do titulo ")},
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
        {49, QStringLiteral("CEP sem praca de cobranca /nao localizado")},
        {50, QStringLiteral("CEP referente a um banco correspondente")},
        {51, QStringLiteral("CEP incompativel com a unidade da federacao")},
        {52, QStringLiteral("Unidade da federacao invalida")},
        {53, QStringLiteral("Tipo/numero de inscricao do sacador/avalista invalidos")},
        {54, QStringLiteral("Sacador/Avalista nao informado")},
        {55, QStringLiteral("Nosso numero no banco correspondente nao informado")},
        {56, QStringLiteral("Codigo do banco correspondente nao informado")},
        {57, QStringLiteral("Codigo da multa invalido")},
        {58, QStringLiteral("Data da multa invalida")},
        {59, QStringLiteral("Valor/Percentual da multa invalido")},
        {60, QStringLiteral("Movimento para titulo nao cadastrado")},
        {61, QStringLiteral("Alteracao da agencia cobradora/dv invalida")},
        {62, QStringLiteral("Tipo de impressao invalido")},
        {63, QStringLiteral("Entrada para titulo ja cadastrado")},
        {64, QStringLiteral("Numero da linha invalido")},
        {65, QStringLiteral("Codigo do banco para debito invalido")},
        {66, QStringLiteral("Agencia/conta/DV para debito invalido")},
        {67, QStringLiteral("Dados para debito incompativel com a identificacao da emissao do bloqueto")},
        {88, QStringLiteral("Arquivo em duplicidade")},
        {99, QStringLiteral("Contrato inexistente")},
    };
    return m;
}

// Reasons of a refused CNAB 400 command.
const Motivos& MotivosComandoRecusado400()
{
    // Consulted for toRetornoComandoRecusado, which is occurrence 3 of the CNAB 400. These texts
    // carry a number in front, whereas those of MotivosRecusa240 are bare, so a caller that shows
    // the code next to the text gets a different look per layout.
    static const Motivos m = {
        {1, QStringLiteral("01-Identificação inválida")},
        {2, QStringLiteral("02-Variação da carteira inválida")},
        {3, QStringLiteral("03-Valor dos juros por um dia inválido")},
        {4, QStringLiteral("04-Valor do desconto inválido")},
        {5, QStringLiteral("05-Espécie de título inválida para carteira")},
        {6, QStringLiteral("06-Espécie de valor variável inválido")},
        {7, QStringLiteral("07-Prefixo da agência usuária inválido")},
        {8, QStringLiteral("08-Valor do título/apólice inválido")},
        {9, QStringLiteral("09-Data de vencimento inválida")},
        {10, QStringLiteral("10-Fora do prazo")},
        {11, QStringLiteral("11-Inexistência de margem para desconto")},
        {12, QStringLiteral("12-O banco não tem agência na praça do sacado")},
        {13, QStringLiteral("13-Razões cadastrais")},
        {14, QStringLiteral("14-Sacado interligado com o sacador")},
        {15, QStringLiteral("15-Título sacado contra órgão do Poder Público")},
        {16, QStringLiteral("16-Título preenchido de forma irregular")},
        {17, QStringLiteral("17-Título rasurado")},
        {18, QStringLiteral("18-Endereço do sacado não localizado ou incompleto")},
        {19, QStringLiteral("19-Código do cedente inválido")},
        {63, QStringLiteral("63-DV do nosso número inválido")},
        {67, QStringLiteral("66-Título/carne rejeitado")},
        {73, QStringLiteral("73–Numero do controle do participante inválido")},
        {99, QStringLiteral("99-Outros motivos")},
    };
    return m;
}

}  // namespace

TZUZuBancoBrasil::TZUZuBancoBrasil(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 1;
    fpDigito = 9;
    fpNome = QStringLiteral("Banco do Brasil");
    // No single width fits this bank: it depends on the convênio, the carteira and the number
    // itself, and CalcularTamMaximoNossoNumero works it out. LerRetorno400Comum reads this field
    // on entry and takes a value above 0 as a fixed width, while 0 means that the width is
    // computed for each title.
    fpTamanhoMaximoNossoNum = 0;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 12;
    fpTamanhoCarteira = 2;
    // The two codes that GerarRegistroTransacao240 fills in by itself when a title has none, "1"
    // and "3", both belong to this list.
    fpCodigosMoraAceitos = QStringLiteral("123");
}

// Derives the width from the trimmed convênio of the payee, the carteira and, for free numbers,
// the length of the number passed in. The third argument is ignored: the payee's own convênio
// counts. Both convênio and carteira have to be filled in before a width is asked for, otherwise
// this raises, so code that fills a title sets the carteira ahead of the nosso número.
int TZUZuBancoBrasil::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero,
                                                    const QString&)
{
    TZUZuCedente* ced = Cedente();
    if (ced->Convenio.trimmed().isEmpty())
        RaiseBoleto(QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    if (Carteira.trimmed().isEmpty())
        RaiseBoleto(QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    const int c = int(ced->Convenio.trimmed().size());
    const QString w = Carteira.trimmed();
    const int n = int(NossoNumero.trimmed().size());
    // A number of more than 10 characters is taken as a free one of 17 digits, for a convênio of 6
    // with carteira 16 or 18 and for a convênio of 7 with carteira 18. With a convênio of 6 and
    // carteira 18, a 17-digit number gives 17, but "123" or no number gives 5. The test has to
    // precede the rules by length, which would answer 5, 11 or 10 for the same title.
    if (n > 10 && ((c == 6 && (w == QLatin1String("16") || w == QLatin1String("18")))
                   || (c == 7 && w == QLatin1String("18"))))
        return 17;
    // The widths complete the agreement to a fixed total: 4 + 7 and 6 + 5 make 11 digits, 7 + 10
    // makes 17. A convênio of 5 digits is filled up to 6 when the number is composed, hence its 5
    // sequence digits.
    if (c <= 4)
        return 7;
    if (c == 5)
        return 5;
    // The carteiras outside this list may store 11 digits, yet FormatarNossoNumero still places
    // five behind a convênio of 6. Sequencia then accepts such a number if the digits before the
    // last five are zeros, and raises otherwise.
    if (c == 6)
        return CarteiraEm(w, {"12", "15", "17", "18"}) ? 5 : 11;
    return 10;
}

// Gives the length of the stored number, or the maximum width while the title has none. The
// maximum is computed in both cases, and that matters: the call raises when convênio or carteira
// is missing, even if its result is then not used. Callers compare the answer with 17 to recognise
// a free number.
int TZUZuBancoBrasil::TamanhoNossoNumeroTitulo(TZUZuTitulo* t)
{
    const int largura = CalcularTamMaximoNossoNumero(t->Carteira(), t->NossoNumero());
    return t->NossoNumero().isEmpty() ? largura : int(t->NossoNumero().size());
}

// Puts the convênio in front of the sequence. A convênio "123456" with the number "789" gives
// "12345600789", and "1234567" with "42" gives "12345670000000042". The convênio is measured as
// stored, without trimming, so it must come without surrounding spaces. The check digit is not
// part of the result, and callers add it where their field needs it. ConferirConvenioDoDetalhe,
// ExtrairNossoNumero and LerNossoNumeroRetorno400 count on these same widths.
QString TZUZuBancoBrasil::FormatarNossoNumero(TZUZuTitulo* t)
{
    const QString& conv = Cedente()->Convenio;
    const int c = int(conv.size());
    const QString& N = t->NossoNumero();
    const int largura = TamanhoNossoNumeroTitulo(t);
    // A free number fills its 17 digits by itself and gets no convênio. This has to be tested
    // first, because the branch for a convênio of 6 would keep five digits and refuse the number
    // for its other significant ones.
    if (CarteiraEm(t->Carteira(), {"16", "18"}) && c == 6 && largura == 17)
        return Sequencia(N, 17);
    if (c <= 4)
        return ZeroFill(conv, 4) + Sequencia(N, 7);
    if (c == 5 || c == 6)
        return ZeroFill(conv, 6) + Sequencia(N, 5);
    if (c == 7)
        return ZeroFill(conv, 7) + Sequencia(N, 10);
    // For a convênio of more than 7 digits the number goes out as stored, neither prefixed nor
    // padded.
    return N;
}

// Takes the weighted digit sum of the composed number modulo 11. A sum of 225 leaves 5 and gives
// "5"; a sum of 230 leaves 10, which does not fit in one digit and is written "X". The convênio is
// part of the sum, so the same sequence has another digit under another convênio. fpModulo is a
// member that outlives the call, so its multipliers and document are set here before Calcular
// runs.
QString TZUZuBancoBrasil::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 9;
    fpModulo.MultiplicadorFinal = 2;
    fpModulo.Documento = FormatarNossoNumero(t);
    fpModulo.Calcular();
    const int r = fpModulo.SomaDigitos % 11;
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

// Numbers of 17 digits, with a convênio of 7 or free ones with a convênio of 6, are printed
// without a check digit. The others get a hyphen and the digit, as in "12345600789-" followed by
// it. GerarRegistroTransacao240 follows the same split, so a change here has to be made there too.
QString TZUZuBancoBrasil::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    const QString composto = FormatarNossoNumero(t);
    const int c = int(Cedente()->Convenio.size());
    if (c == 7 || (c == 6 && TamanhoNossoNumeroTitulo(t) == 17))
        return composto;
    return composto + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

QString TZUZuBancoBrasil::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* ced = Cedente();
    bool ok = false;
    // Going through a number drops the leading zeros: the account "000000012345" is printed as
    // 12345, and the whole field reads like "1234-5/12345-6". An account that is not a plain
    // number is printed as 0 instead of raising.
    const qlonglong conta = ced->Conta().trimmed().toLongLong(&ok);
    return ced->Agencia() + QLatin1Char('-') + ced->AgenciaDigito + QLatin1Char('/')
        + QString::number(ok ? conta : 0) + QLatin1Char('-') + ced->ContaDigito;
}

// Shows the carteira alone, or with the payee's modalidade behind a slash, as in "18/019".
QString TZUZuBancoBrasil::MontarCampoCarteira(TZUZuTitulo* t)
{
    const QString& mod = Cedente()->Modalidade;
    return mod.isEmpty() ? t->Carteira() : t->Carteira() + QLatin1Char('/') + mod;
}

// Chooses the free field by convênio and number, then lets CodigoBarrasComDigito put the full code
// together around it. With a two-digit carteira, the variants for a convênio of up to 7 digits
// come to 25 digits: 6 + 17 + 2 for a free number, 6 + 17 + 2 for a convênio of 7, and 11 + 4 + 8
// + 2 for the shorter ones. A change of one width has to be balanced by another. The number goes
// in without its check digit.
QString TZUZuBancoBrasil::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    const QString composto = FormatarNossoNumero(t);
    const int c = int(ced->Convenio.size());
    QString livre;
    if (CarteiraEm(t->Carteira(), {"16", "18"}) && c == 6 && TamanhoNossoNumeroTitulo(t) == 17) {
        // FormatarNossoNumero leaves the convênio out of a free number, so it is added here. The
        // last two positions hold the constant 21 where the other variants hold the carteira.
        livre = ced->Convenio + composto + QStringLiteral("21");
    } else if (c == 7) {
        livre = QStringLiteral("000000") + composto + t->Carteira();
    } else if (c <= 6) {
        bool ok = false;
        // The account may be stored with up to 12 digits while the free field has room for eight,
        // so the conversion sheds the leading zeros first: "000000012345" becomes "00012345".
        // rightJustified pads but does not cut, so the account must have no more than eight
        // significant digits for the field to keep its length.
        const qlonglong conta = OnlyNumber(ced->Conta()).toLongLong(&ok);
        livre = composto + OnlyNumber(ced->Agencia()).rightJustified(4, QLatin1Char('0'))
            + QString::number(ok ? conta : 0).rightJustified(8, QLatin1Char('0')) + t->Carteira();
    } else {
        livre = composto + t->Carteira();
    }
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// CNAB 240

QString TZUZuBancoBrasil::GerarRegistroHeader240(int NumeroRemessa)
{
    // Returns two records in one text, the file header and the batch header, joined by CRLF.
    // GerarRegistroTrailler240 counts on this when it turns list entries into record counts.
    TZUZuCedente* ced = Cedente();
    TZUZuBoleto* b = ZUZuBoleto();
    const QString insc = ced->TipoInscricao() == pJuridica ? QStringLiteral("2") : QStringLiteral("1");
    // Both headers have a single place for the carteira, so the first title of the list stands for
    // the whole batch. With an empty list the field stays blank instead of reading a title that is
    // not there.
    const QString carteira = b->ListadeBoletos().Count() > 0 ? b->ListadeBoletos()[0]->Carteira() : QString();
    const QDateTime agora = Clock::Now();

    // The first argument of a field is its position, counted from 1, and a field begins where the
    // one before it ends: the convênio at 33 with 9 characters is followed by position 42.
    // Changing one width means moving the fields behind it, up to column 240.
    FixedRecord a = RegistroCnab(240, QStringLiteral("Header de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("0000")).literal(8, QStringLiteral("0")).blanks(9, 9)
        .literal(18, insc).number(19, 14, OnlyNumber(ced->CNPJCPF())).number(33, 9, ced->Convenio)
        .literal(42, QStringLiteral("0014")).text(46, 2, carteira).number(48, 3, ced->Modalidade.trimmed())
        .blanks(51, 2).number(53, 5, OnlyNumber(ced->Agencia())).text(58, 1, Primeiro(ced->AgenciaDigito, u'0'))
        .number(59, 12, OnlyNumber(ced->Conta())).text(71, 1, Primeiro(ced->ContaDigito, u'0')).blanks(72, 1)
        .text(73, 30, RemoveAccents(ced->Nome).toUpper()).text(103, 30, QStringLiteral("BANCO DO BRASIL"))
        .blanks(133, 10).literal(143, QStringLiteral("1")).date(144, 8, agora.date(), QStringLiteral("ddMMyyyy"))
        .text(152, 6, agora.time().toString(QStringLiteral("HHmmss"))).number(158, 6, NumeroRemessa)
        .literal(164, QStringLiteral("030")).zeros(167, 5).blanks(172, 20).zeros(192, 20).blanks(212, 11)
        .literal(223, QStringLiteral("CSP")).literal(226, QStringLiteral("000")).blanks(229, 2).blanks(231, 10);

    // The CNPJ takes 15 positions here and 14 in the file header, so the fields after it sit one
    // column further on: the convênio at 34 instead of 33, the agência at 54 instead of 53.
    // Positions cannot be copied from one header to the other.
    FixedRecord l = RegistroCnab(240, QStringLiteral("Header de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("1"))
        .literal(9, QStringLiteral("R")).literal(10, QStringLiteral("01")).literal(12, QStringLiteral("00"))
        .literal(14, QStringLiteral("020")).blanks(17, 1).literal(18, insc)
        .number(19, 15, OnlyNumber(ced->CNPJCPF())).number(34, 9, ced->Convenio).literal(43, QStringLiteral("0014"))
        .text(47, 2, carteira).number(49, 3, ced->Modalidade.trimmed()).blanks(52, 2)
        .number(54, 5, OnlyNumber(ced->Agencia())).text(59, 1, Primeiro(ced->AgenciaDigito, u'0'))
        .number(60, 12, OnlyNumber(ced->Conta())).text(72, 1, Primeiro(ced->ContaDigito, u'0')).blanks(73, 1)
        .text(74, 30, ced->Nome).blanks(104, 40).blanks(144, 40).number(184, 8, NumeroRemessa)
        .date(192, 8, agora.date(), QStringLiteral("ddMMyyyy")).zeros(200, 8).blanks(208, 33);
    return a.toString() + CRLF + l.toString();
}

// A type without a case of its own ends up as "01", the code of a new entry. For that reason
// GerarRegistroTransacao240 passes the code, together with the title, to
// RecusarOcorrenciaSemCodigo before it builds a record. A new command needs its own case here.
static QString Movimento240Brasil(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("31");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    default: return QStringLiteral("01");
    }
}

// Writes a title as three records, segments P, Q and R, joined by CRLF into one text. It also
// changes the title: EspecieDoc is replaced by the bank's code, and an empty CodigoMora is filled
// in. Code that runs afterwards sees those new values.
QString TZUZuBancoBrasil::GerarRegistroTransacao240(TZUZuTitulo* t)
{
    TZUZuCedente* ced = Cedente();
    // The place of the title in the boleto's list gives the record numbers 3i + 1, 3i + 2 and 3i +
    // 3: the title at place 0 takes 1 to 3, the next one 4 to 6. The titles therefore have to be
    // written in the order of that list, without leaving one out, for the numbering to run on.
    const int i = IndiceTitulo(ZUZuBoleto(), t);
    const QString mov = Movimento240Brasil(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(mov, t, 240, fpNome);
    const int c = int(ced->Convenio.size());
    const int carteira = StrToIntDef(t->Carteira(), 0);

    QString nosso;
    bool okNN = false;
    const qlonglong nn = t->NossoNumero().toLongLong(&okNN);
    // When the payee does not issue the slip and the title has no number yet, these carteiras send
    // twenty zeros. An empty or non-numeric text makes okNN false and counts as no number. The
    // test precedes the composition, which would otherwise send the convênio followed by a
    // sequence of zeros as if it were a real number. The other two branches send 17 digits as they
    // are, or 11 digits plus the check digit, within the field of 20.
    if (IntEm(carteira, {11, 12, 15, 17, 31, 51}) && ced->ResponEmissao != tbCliEmite && (!okNN || nn == 0))
        nosso = QString(20, QLatin1Char('0'));
    else if (c == 7 || (c == 6 && TamanhoNossoNumeroTitulo(t) == 17))
        nosso = FormatarNossoNumero(t);
    else
        nosso = FormatarNossoNumero(t) + CalcularDigitoVerificador(t);

    // Starts from "7", which stays for the combinations not handled below. carac is the position
    // of CaracTitulo in its enumeration plus one, so reordering that enumeration would change the
    // codes sent to the bank. Carteiras 31 and 51 use it for whatever value the title has, 11 and
    // 17 for the linked, pledged and discounted kinds.
    QString codCarteira = QStringLiteral("7");
    const QString carac = QString::number(int(t->CaracTitulo) + 1);
    if ((carteira == 11 || carteira == 12) && t->CaracTitulo == tcSimples)
        codCarteira = QStringLiteral("1");
    else if ((carteira == 11 || carteira == 17)
             && (t->CaracTitulo == tcVinculada || t->CaracTitulo == tcCaucionada || t->CaracTitulo == tcDescontada))
        codCarteira = carac;
    else if (carteira == 31 || carteira == 51)
        codCarteira = carac;

    // Two positions of segment P, 61 and 62, are filled from this one text. The switch has no
    // default, so a new value of ResponEmissao needs its own case, or the text stays empty.
    QString emissao;
    switch (ced->ResponEmissao) {
    case tbCliEmite: emissao = QStringLiteral("22"); break;
    case tbBancoEmite: emissao = QStringLiteral("11"); break;
    case tbBancoReemite: emissao = QStringLiteral("41"); break;
    case tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    }

    // Replaces the letters in the title itself, for example "DM" by "02". Running the method again
    // changes nothing more, because "02" is not a key of the table. A kind that is not listed goes
    // out as the title has it. EspecieDetalhe400 works from the letters and has other codes.
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("02")}, {QStringLiteral("RC"), QStringLiteral("17")},
        {QStringLiteral("NP"), QStringLiteral("12")}, {QStringLiteral("NS"), QStringLiteral("16")},
        {QStringLiteral("ND"), QStringLiteral("19")}, {QStringLiteral("DS"), QStringLiteral("04")}};
    const auto esp = especies.find(t->EspecieDoc);
    if (esp != especies.end())
        t->EspecieDoc = esp->second;

    // A code that the title already has is kept. An empty one becomes "1" if there is an interest
    // amount and "3" if there is none, so the code agrees with the amount written next to it.
    if (t->CodigoMora().isEmpty())
        t->setCodigoMora(Positivo(t->ValorMoraJuros) ? QStringLiteral("1") : QStringLiteral("3"));

    const bool juros = Positivo(t->ValorMoraJuros);
    const bool desconto = Positivo(t->ValorDesconto);
    // "0" means no discount, "1" a discount with a valid date and "3" a discount amount without a
    // date. A date without an amount counts as no discount.
    QString codDesconto = QStringLiteral("0");
    if (desconto)
        codDesconto = t->DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3");
    // No protest is written as "3" with "00" days, and it stays so unless the title has both a
    // valid protest date and a positive number of days. Then "1" stands for calendar days
    // (diCorridos) and "2" for the other way of counting.
    QString codProtesto = QStringLiteral("3");
    QString diasProtesto = QStringLiteral("00");
    if (t->DataProtesto().isValid() && t->DiasDeProtesto() > 0) {
        codProtesto = t->TipoDiasProtesto() == diCorridos ? QStringLiteral("1") : QStringLiteral("2");
        diasProtesto = QString::number(t->DiasDeProtesto());
    }

    // The flags juros and desconto govern date and amount together: without an amount, a null date
    // and 0 are passed, so a date left over in the title does not reach the bank next to a zero
    // value. Amounts go as whole cents, 123.45 as 12345 within 15 positions.
    FixedRecord p = RegistroCnab(240, QStringLiteral("Segmento P"));
    p.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 1).literal(14, QStringLiteral("P")).blanks(15, 1).literal(16, mov)
        .number(18, 5, ced->Agencia()).text(23, 1, Primeiro(ced->AgenciaDigito, u'0'))
        .number(24, 12, ced->Conta()).text(36, 1, Primeiro(ced->ContaDigito, u'0')).blanks(37, 1)
        .text(38, 20, nosso).text(58, 1, codCarteira).literal(59, QStringLiteral("1"))
        .text(60, 1, QString::number(ced->TipoDocumento)).literal(61, emissao).text(63, 15, t->NumeroDocumento)
        .date(78, 8, t->Vencimento(), QStringLiteral("ddMMyyyy")).number(86, 15, Centavos(t->ValorDocumento))
        .literal(101, QStringLiteral("00000 ")).text(107, 2, t->EspecieDoc)
        .text(109, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(110, 8, t->DataDocumento, QStringLiteral("ddMMyyyy")).text(118, 1, t->CodigoMora().trimmed().left(1))
        .date(119, 8, juros ? t->InicioJuros() : QDate(), QStringLiteral("ddMMyyyy"))
        .number(127, 15, juros ? Centavos(t->ValorMoraJuros) : 0).text(142, 1, codDesconto)
        .date(143, 8, desconto ? t->DataDesconto : QDate(), QStringLiteral("ddMMyyyy"))
        .number(151, 15, desconto ? Centavos(t->ValorDesconto) : 0).number(166, 15, Centavos(t->ValorIOF))
        .number(181, 15, Centavos(t->ValorAbatimento)).text(196, 25, t->SeuNumero).text(221, 1, codProtesto)
        .number(222, 2, diasProtesto).literal(224, QStringLiteral("0")).literal(225, QStringLiteral("000"))
        .literal(228, QStringLiteral("09")).zeros(230, 10).blanks(240, 1);

    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;
    // "0" says that there is no guarantor. Being a pessoa jurídica is enough for "2", but "1"
    // requires a document, since a person without one cannot be told from a guarantor that was not
    // filled in.
    QString tipoAval = QStringLiteral("0");
    if (av.Pessoa == pJuridica)
        tipoAval = QStringLiteral("2");
    else if (!av.CNPJCPF.isEmpty())
        tipoAval = QStringLiteral("1");
    // Street, number and complement share one field of 40 characters, joined by spaces, so a long
    // street name takes the room of the other two.
    FixedRecord q = RegistroCnab(240, QStringLiteral("Segmento Q"));
    q.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 2).literal(14, QStringLiteral("Q")).blanks(15, 1).literal(16, mov)
        .text(18, 1, s.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .number(19, 15, OnlyNumber(s.CNPJCPF)).text(34, 40, s.NomeSacado)
        .text(74, 40, s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)
        .text(114, 15, s.Bairro).number(129, 8, OnlyNumber(s.CEP)).text(137, 15, s.Cidade).text(152, 2, s.UF)
        .text(154, 1, tipoAval).number(155, 15, OnlyNumber(av.CNPJCPF)).text(170, 40, av.NomeAvalista)
        .literal(210, QStringLiteral("000")).blanks(213, 20).blanks(233, 8);

    // PercentualMulta holds the percentage or, when MultaValorFixo is set, a fixed amount, and the
    // type "2" or "1" tells the bank which it is. Both go with two implied decimals, a fine of
    // 2.00 as 200. Without a fine the segment is still written, with type "0", a null date and
    // zero, because the numbering counts three records per title.
    const bool multa = t->PercentualMulta > 0;
    FixedRecord r = RegistroCnab(240, QStringLiteral("Segmento R"));
    r.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("3"))
        .number(9, 5, 3 * i + 3).literal(14, QStringLiteral("R")).blanks(15, 1).literal(16, mov).zeros(18, 48)
        .text(66, 1, multa ? (t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")) : QStringLiteral("0"))
        .date(67, 8, multa ? t->DataMulta : QDate(), QStringLiteral("ddMMyyyy"))
        .number(75, 15, multa ? Centesimos(t->PercentualMulta) : 0).blanks(90, 110).zeros(200, 8).zeros(208, 33);

    return p.toString() + CRLF + q.toString() + CRLF + r.toString();
}

QString TZUZuBancoBrasil::GerarRegistroTrailler240(QStringList& ARemessa)
{
    // The list has one entry for the pair of headers and one for the three segments of a title, so
    // records have to be worked out from entries. Two titles give n = 3: the batch has 1 + 6 + 1 =
    // 8 records, which is 3 × 3 - 1, and the file has 10, which is 3 × 2 + 4. This holds as long
    // as the caller adds each returned text as one entry and has not yet added the trailer.
    const int n = int(ARemessa.size());
    FixedRecord l = RegistroCnab(240, QStringLiteral("Trailer de lote"));
    l.number(1, 3, fpNumero).literal(4, QStringLiteral("0001")).literal(8, QStringLiteral("5")).blanks(9, 9)
        .number(18, 6, 3 * n - 1).zeros(24, 6).zeros(30, 17).zeros(47, 6).zeros(53, 17).zeros(70, 6)
        .zeros(76, 17).zeros(93, 6).zeros(99, 17).blanks(116, 8).blanks(124, 117);
    FixedRecord a = RegistroCnab(240, QStringLiteral("Trailer de arquivo"));
    a.number(1, 3, fpNumero).literal(4, QStringLiteral("9999")).literal(8, QStringLiteral("9")).blanks(9, 9)
        .literal(18, QStringLiteral("000001")).number(24, 6, 3 * (n - 1) + 4).blanks(30, 6).blanks(36, 205);
    return l.toString() + CRLF + a.toString();
}

// ---------------------------------------------------------------------------
// CNAB 400

void TZUZuBancoBrasil::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* ced = Cedente();
    const QString conv = ced->Convenio.trimmed();
    // A convênio of 7 or more digits selects the long layout: zeros at 41 and the convênio at 130,
    // where the short layout has it at 41 and blanks at 130. GerarRegistroTransacao400 repeats the
    // same test for its record type, and LerRetorno400 splits at the same length, so the three
    // have to change together.
    const bool longo = conv.size() >= 7;
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // The account may be stored with 12 digits, and this field holds eight, so the rightmost ones
    // are taken. The sequence number further down is the constant 000001, which requires the
    // header to be the first record added to the list.
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 4, ced->Agencia().right(4)).text(31, 1, Primeiro(ced->AgenciaDigito, u' '))
        .number(32, 8, ced->Conta().right(8)).text(40, 1, Primeiro(ced->ContaDigito, u' '));
    if (longo)
        h.zeros(41, 6);
    else
        h.number(41, 6, conv);
    h.text(47, 30, ced->Nome).number(77, 3, fpNumero).text(80, 15, NomeBancoHeader400())
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).number(101, 7, NumeroRemessa).blanks(108, 22);
    if (longo)
        h.number(130, 7, conv);
    else
        h.blanks(130, 7);
    h.blanks(137, 258).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// The codes are not those of Movimento240Brasil: cancelling a discount is 32 here and 08 there,
// waiving interest 11 here and 31 there. Both ways of cancelling a protest share the code 10, so
// CodOcorrenciaToTipoRemessa, reading it back, gives toRemessaCancelarInstrucaoProtestoBaixa for
// either. A type without a case becomes "01", and the caller hands the code to
// RecusarOcorrenciaSemCodigo before it writes anything.
static QString Comando400(TZUZuTipoOcorrencia t)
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
    case toRemessaAlterarModalidade: return QStringLiteral("40");
    default: return QStringLiteral("01");
    }
}

// Writes a title as a detail record followed by a fine record and adds both to the list in one
// step. When no protest applies it also changes the title, setting Instrucao1 to "07".
void TZUZuBancoBrasil::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    RecusarOcorrenciaSemCodigo(Comando400(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    TZUZuCedente* ced = Cedente();
    const QString conv = ced->Convenio.trimmed();
    const bool longo = conv.size() >= 7;
    const int carteira = StrToIntStrict(t->Carteira());
    // The sequence numbers come from the size of the list before the title is added: with the
    // header alone in it, the detail gets 2 and the fine record 3. The next title goes on at 4
    // provided that the list by then counts both records.
    const int antes = int(ARemessa.size());

    QString nosso;
    QString dv;
    // Carteiras 11, 31 and 51 send zeros in place of a number, and so do 12, 15 and 17 unless the
    // payee issues the slip. A number already stored in the title is not looked at in these cases,
    // unlike in the CNAB 240. The zeros are as many as the field of the layout has, 17 or 11. The
    // digit dv has a column in the short layout alone.
    if (IntEm(carteira, {11, 31, 51}) || (IntEm(carteira, {12, 15, 17}) && ced->ResponEmissao != tbCliEmite)) {
        nosso = QString(longo ? 17 : 11, QLatin1Char('0'));
        dv = QStringLiteral(" ");
    } else {
        nosso = FormatarNossoNumero(t);
        dv = CalcularDigitoVerificador(t);
    }

    const QString especie = EspecieDetalhe400(t->EspecieDoc);

    QString modalidadeCobranca = QStringLiteral("     ");
    // These five characters fill columns 102 to 106 and stay blank for other carteiras and kinds.
    // The kind is taken from the payee here, not from the title as in GerarRegistroTransacao240.
    if (carteira == 11 || carteira == 17) {
        if (ced->CaracTitulo == tcVinculada)
            modalidadeCobranca = QStringLiteral("02VIN");
        else if (ced->CaracTitulo == tcDescontada)
            modalidadeCobranca = QStringLiteral("04DSC");
        else if (ced->CaracTitulo == tcVendor)
            modalidadeCobranca = QStringLiteral("08VDR");
    }

    // Instruction codes and protest days. A protest date after the due date asks for
    // protest after that many days; otherwise the title is not to be protested.
    QString instrucoes;
    QString diasProtesto = QStringLiteral("  ");
    const QString i1 = t->Instrucao1.trimmed();
    const QString i2 = ZeroFill(t->Instrucao2.trimmed(), 2);
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento()) {
        const int d = int(t->Vencimento().daysTo(t->DataProtesto()));
        // Three to five days have instruction codes of their own, "03" to "05", and leave the
        // field for the days blank. Other counts use "06" and write the days: due on the 10th, a
        // protest on the 14th gives "04" and one on the 25th gives "06" with 15 days. The code is
        // set if Instrucao1 is empty or already equal to it.
        if (d >= 3 && d <= 5) {
            const QString cod = ZeroFill(d, 2);
            if (i1.isEmpty() || i1 == cod)
                instrucoes = cod + i2;
        } else {
            if (i1.isEmpty() || i1 == QLatin1String("06"))
                instrucoes = QStringLiteral("06") + i2;
            // The days are written even when an instruction of the user's own takes the place of
            // "06", because this line does not depend on the test above it.
            diasProtesto = QString::number(d).rightJustified(2, QLatin1Char('0'));
        }
        // An instruction of the user's own that is not a protest code goes as given.
        if (instrucoes.isEmpty())
            instrucoes = ZeroFill(i1, 2) + i2;
    } else {
        // Whatever Instrucao1 held is replaced, in the title as well as in the record, while
        // Instrucao2 is kept. If the same title later gets a protest date, the "07" left here
        // counts as an instruction of the user's own until Instrucao1 is cleared.
        t->Instrucao1 = QStringLiteral("07");
        instrucoes = QStringLiteral("07") + i2;
    }

    QString dataDesconto = QStringLiteral("000000");
    if (Positivo(t->ValorDesconto)) {
        // A discount without a date, or with one no later than 1 January 2000, is sent with 777777
        // in the date field. Without a discount amount the field keeps its zeros, even if the
        // title has a discount date.
        if (!t->DataDesconto.isValid() || t->DataDesconto <= QDate(2000, 1, 1))
            dataDesconto = QStringLiteral("777777");
        else
            dataDesconto = t->DataDesconto.toString(QStringLiteral("ddMMyy"));
    }

    const TZUZuSacado& s = t->Sacado;
    const QString tipoSacado = TipoPessoa(s.Pessoa, "01", "02", "00");

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, longo ? QStringLiteral("7") : QStringLiteral("1"))
        .text(2, 2, ced->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, OnlyNumber(ced->CNPJCPF())).number(18, 4, ced->Agencia())
        .text(22, 1, Primeiro(ced->AgenciaDigito, u' ')).number(23, 8, ced->Conta().right(8))
        .text(31, 1, Primeiro(ced->ContaDigito, u' '));
    // The columns before 32 and from 102 on are common to both layouts. In between, the convênio
    // takes 7 or 6 positions, which moves the title's own number to 39 or 38 and the nosso número
    // to 64 (17 digits) or 63 (11 digits plus check digit). Both branches have to end at column
    // 101, 95 + 7 and 89 + 13, or the common part would no longer join on.
    if (longo) {
        d.textRight(32, 7, conv).text(39, 25, t->SeuNumero).number(64, 17, nosso).literal(81, QStringLiteral("0000"))
            .blanks(85, 7).number(92, 3, ced->Modalidade.trimmed()).zeros(95, 7);
    } else {
        d.textRight(32, 6, conv).text(38, 25, t->SeuNumero).number(63, 11, nosso).text(74, 1, dv)
            .literal(75, QStringLiteral("0000")).blanks(79, 7).number(86, 3, ced->Modalidade.trimmed()).zeros(89, 13);
    }
    d.text(102, 5, modalidadeCobranca).text(107, 2, t->Carteira()).literal(109, Comando400(t->OcorrenciaOriginal.Tipo))
        .text(111, 10, t->NumeroDocumento).date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("001"))
        .literal(143, QStringLiteral("0000")).blanks(147, 1).literal(148, especie)
        .text(150, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 4, instrucoes)
        .number(161, 13, Centavos(t->ValorMoraJuros)).text(174, 6, dataDesconto)
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).text(219, 2, tipoSacado).number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 37, s.NomeSacado).blanks(272, 3)
        .text(275, 40, s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QStringLiteral(", ")
                           + s.Complemento.trimmed())
        .text(315, 12, s.Bairro.trimmed()).textRight(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade.trimmed())
        .text(350, 2, s.UF).text(352, 40, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first());
    // Blank days are written as blanks and not passed on as a number, so the bank gets an empty
    // field where no count of days applies.
    if (diasProtesto.trimmed().isEmpty())
        d.blanks(392, 2);
    else
        d.number(392, 2, diasProtesto);
    d.blanks(394, 1).number(395, 6, antes + 1);
    const QString detalhe = d.toString();

    // The fine record: its date is the fine's own date, or the day after the due date.
    const bool multa = t->PercentualMulta > 0;
    QDate dataMulta = t->DataMulta.isValid() ? t->DataMulta : t->Vencimento().addDays(1);
    // The record is written for a title without a fine too, then with code 9, a null date and a
    // zero amount. A title thus takes up two sequence numbers whether it has a fine or not.
    FixedRecord m = RegistroCnab(400, QStringLiteral("Registro de multa"));
    m.literal(1, QStringLiteral("5")).literal(2, QStringLiteral("99"))
        .text(4, 1, CodigoMulta400(t))
        .date(5, 6, multa ? dataMulta : QDate(), QStringLiteral("ddMMyy"))
        .number(11, 12, multa ? Centesimos(t->PercentualMulta) : 0).blanks(23, 372).number(395, 6, antes + 2);

    AdicionarRegistro(ARemessa, detalhe + CRLF + m.toString());
}

QString TZUZuBancoBrasil::NomeBancoHeader400()
{
    return QStringLiteral("BANCO DO BRASIL");
}

// Translates the letters without touching the title, unlike the table in
// GerarRegistroTransacao240, whose codes differ: "DM" is "01" here and "02" there. A kind that is
// not listed becomes "00", so text that is already a numeric code is not recognised.
QString TZUZuBancoBrasil::EspecieDetalhe400(const QString& especie)
{
    static const std::map<QString, QString> especies = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("LC"), QStringLiteral("08")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("ND"), QStringLiteral("13")}};
    const auto esp = especies.find(especie);
    return esp != especies.end() ? esp->second : QStringLiteral("00");
}

// Zero or a negative value counts as no fine and gives "9", where segment R of the CNAB 240 writes
// "0". The codes for a fixed amount and for a percentage are the same in both layouts.
QString TZUZuBancoBrasil::CodigoMulta400(TZUZuTitulo* t)
{
    if (t->PercentualMulta <= 0)
        return QStringLiteral("9");
    return t->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
}

void TZUZuBancoBrasil::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // The trailer is derived from the list as it stands, so it has to be made after the last title
    // has been added.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return files

QString TZUZuBancoBrasil::ExtrairNossoNumero(const QString& Convenio, const QString&, const QString& Linha)
{
    // The field in segment T starts at column 38, and the convênio is skipped by its composed
    // width: 38 + 4 = 42 for 7 digits, 38 + 6 = 44 for 5, and 38 + 7 = 45 for 10. A field of
    // exactly 17 characters under a convênio of 6 is a free number and is taken whole. An 11-digit
    // number with its check digit has 12 characters and so does not match that test. For a
    // convênio longer than 7 the full 20 characters are returned.
    const int c = int(Convenio.size());
    if (c == 6 && Campo(Linha, 38, 20).trimmed().size() == 17)
        return Campo(Linha, 38, 17);
    if (c <= 4)
        return Campo(Linha, 42, 7);
    if (c == 5 || c == 6)
        return Campo(Linha, 44, 5);
    if (c == 7)
        return Campo(Linha, 45, 10);
    return Campo(Linha, 38, 20);
}

// Checks the header, takes the payee's data from it if LeCedenteRetorno asks for them, and then
// rebuilds the title list from the segments T and U. The list must hold at least the header line,
// since it is read without a test for an empty file. The checks of the header come before the old
// titles are cleared.
void TZUZuBancoBrasil::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    const QString& h = ARetorno.first();
    ConferirBancoRetorno240(h, fpNumero, b->NomeArqRetorno, fpNome);

    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6);
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(h, 19, 14), PessoaDoArquivo(Inteiro(h, 18, 1)));
    // This has to come before the block that copies the header into the payee: afterwards the
    // payee would hold the values of the file, and comparing the two would prove nothing.
    ZUZuLayout::ValidarCedenteRetorno240(this, h);
    // The kind first: the number is checked as what it is.
    ced->setTipoInscricao(Campo(h, 18, 1) == QLatin1String("1") ? pFisica : pJuridica);
    if (b->LeCedenteRetorno) {
        ced->Nome = Campo(h, 73, 30).trimmed();
        ced->setCNPJCPF(inscricao);
        // The length of the convênio decides how the numbers below are cut, so the zeros that fill
        // up the field must go. "001234567" becomes "1234567", with length 7, and is read as 7 +
        // 10 digits. Left at nine digits it would count as a convênio that puts no prefix in front
        // of the number.
        QString conv = Campo(h, 33, 9);
        while (conv.startsWith(QLatin1Char('0')))
            conv.remove(0, 1);
        ced->Convenio = conv.trimmed();
        ced->setAgencia(Campo(h, 53, 5).trimmed());
        ced->AgenciaDigito = Campo(h, 58, 1).trimmed();
        ced->setConta(Campo(h, 59, 12).trimmed());
        ced->ContaDigito = Campo(h, 71, 1).trimmed();
    }

    b->ListadeBoletos().Clear();
    // While the details are read, the width is that of the whole field in segment T. Both ways
    // out, the normal end and the exception, set it to 10, so that the reading width does not stay
    // behind in a field that other methods use.
    fpTamanhoMaximoNossoNum = 20;
    TZUZuTitulo* t = nullptr;
    try {
        // The first and the last line belong to the file header and trailer. The batch header and
        // trailer within the loop are passed over by their record type, as just type 3 goes on.
        for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
            const QString& l = ARetorno[i];
            if (Campo(l, 8, 1) != QLatin1String("3"))
                continue;
            const QString segmento = Campo(l, 14, 1);
            if (segmento == QLatin1String("T")) {
                // The check runs before the title is created, so a detail of another convênio
                // raises without adding a title to the list. The text checked is as long as the
                // composed number, 11 or 17 characters, and leaves out the check digit that may
                // follow it.
                const int c = int(ced->Convenio.size());
                ConferirConvenioDoDetalhe(ced->Convenio, Campo(l, 38, c <= 4 ? 11 : (c <= 6 ? 11 : 17)),
                                          c == 6 && Campo(l, 38, 20).trimmed().size() == 17);
                t = b->CriarTituloNaLista();
                t->SeuNumero = Campo(l, 106, 25);
                t->NumeroDocumento = Campo(l, 59, 15);
                t->setCarteira(Campo(l, 58, 1));
                t->setVencimento(DataDDMMAAAA(l, 74));
                t->ValorDocumento = Valor(l, 82, 15);
                // The carteira is set a few lines above on purpose: CalcularTamMaximoNossoNumero
                // raises for a blank one, so the number must not come first.
                t->setNossoNumero(ExtrairNossoNumero(ced->Convenio, t->Carteira(), l));
                t->ValorDespesaCobranca = Valor(l, 199, 15);
                t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
                LerMotivosSegmentoT(this, t, l, 222, false);
            } else if (segmento == QLatin1String("U") && t) {
                // A segment U completes the title made by the segment T before it, which t still
                // points to from an earlier pass of the loop. A U that comes before the first T
                // finds t null and is skipped.
                LerValoresSegmentoU(t, l);
                t->ValorOutrasDespesas = Valor(l, 108, 15);
                t->ValorOutrosCreditos = Valor(l, 123, 15);
            }
        }
    } catch (...) {
        fpTamanhoMaximoNossoNum = 10;
        throw;
    }
    fpTamanhoMaximoNossoNum = 10;
}

// Stores a sequence freed from its convênio under the width of a registered title instead of the
// wider one in force while reading. With a tamanhoDoBanco of 10, the field holds 10 for the
// duration of the call. With 0 the field is left alone, and the width comes from the carteira and
// the sequence, so the carteira must already be set. The former width is restored on both exits,
// because LerRetorno400Comum goes on to the next detail with it.
void TZUZuBancoBrasil::LerRetorno400NossoNumeroComoOTitulo(TZUZuTitulo* t, const QString& sequencia,
                                                           int tamanhoDoBanco)
{
    const int lendo = fpTamanhoMaximoNossoNum;
    if (tamanhoDoBanco > 0)
        fpTamanhoMaximoNossoNum = tamanhoDoBanco;
    try {
        t->setNossoNumero(NossoNumeroDoRetorno(sequencia, tamanhoDoBanco > 0 ? tamanhoDoBanco
                                                                             : CalcularTamMaximoNossoNumero(t->Carteira(), sequencia)));
    } catch (...) {
        fpTamanhoMaximoNossoNum = lendo;
        throw;
    }
    fpTamanhoMaximoNossoNum = lendo;
}

// Strips the convênio when the text shows that it is there: digits throughout, the full composed
// length and the payee's own prefix. For the convênio "1234567", "12345670000000042" leaves
// "0000000042"; for "1234", "12340000042" leaves "0000042". When one of the conditions fails, the
// text is not taken apart by the convênio: the short layout stores the field whole, the long one
// the ten characters after the first seven.
void TZUZuBancoBrasil::LerNossoNumeroRetorno400(TZUZuTitulo* t, const QString& campo, bool convenio7, int tamanhoDoBanco)
{
    // The detail carries the nosso número composed with the convênio, as the remittance wrote
    // it: the title read back holds the number of the title registered, without the convênio.
    const QString& conv = Cedente()->Convenio;
    const int c = int(conv.size());
    const bool digitos = !campo.isEmpty() && OnlyNumber(campo) == campo;
    if (digitos && convenio7 && c == 7 && campo.size() == 17 && campo.left(7) == ZeroFill(conv, 7)) {
        LerRetorno400NossoNumeroComoOTitulo(t, campo.mid(7), tamanhoDoBanco);
        return;
    }
    if (digitos && !convenio7 && campo.size() == 11) {
        // The prefix is compared zero-filled, the way FormatarNossoNumero writes it: the convênio
        // "123" stands in the number as "0123", and one of five digits takes up six positions.
        if (c <= 4 && campo.left(4) == ZeroFill(conv, 4)) {
            LerRetorno400NossoNumeroComoOTitulo(t, campo.mid(4), tamanhoDoBanco);
            return;
        }
        if ((c == 5 || c == 6) && campo.left(6) == ZeroFill(conv, 6)) {
            LerRetorno400NossoNumeroComoOTitulo(t, campo.mid(6), tamanhoDoBanco);
            return;
        }
    }
    // Any other text: as the file says it.
    t->setNossoNumero(convenio7 ? campo.mid(7, 10) : campo);
}

// The choice rests on the payee's convênio as it is before reading. With LeCedenteRetorno the
// convênio is replaced later, inside LerRetorno400Comum, and has no influence on which layout is
// used. An empty convênio leads to the short layout.
void TZUZuBancoBrasil::LerRetorno400(QStringList& ARetorno)
{
    if (Cedente()->Convenio.trimmed().size() < 7)
        LerRetorno400Convenio6(ARetorno);
    else
        LerRetorno400Convenio7(ARetorno);
}

void TZUZuBancoBrasil::LerRetorno400Convenio6(QStringList& ARetorno)
{
    LerRetorno400Comum(ARetorno, false);
}

void TZUZuBancoBrasil::LerRetorno400Convenio7(QStringList& ARetorno)
{
    LerRetorno400Comum(ARetorno, true);
}

// Reads both layouts, with convenio7 choosing the columns: the title's own number at 39 or 38, the
// reason at 87 or 81, the nosso número at 64 with 17 characters or at 63 with 11. The flag also
// decides which record types count as details and how wide a number may be while reading. The list
// must contain at least the header line.
void TZUZuBancoBrasil::LerRetorno400Comum(QStringList& ARetorno, bool convenio7)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* ced = Cedente();
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    b->NumeroArquivo = Inteiro(h, 101, 7);
    b->DataArquivo = DataDDMMAA(h, 95);
    // Receives agência and account from the header before the payee's data are replaced by those
    // same values, since a comparison made after that would match by construction.
    ValidarDadosRetorno(Campo(h, 27, 4).trimmed(), Campo(h, 32, 8).trimmed());
    if (b->LeCedenteRetorno) {
        ced->Nome = Campo(h, 47, 30).trimmed();
        ced->setAgencia(Campo(h, 27, 4).trimmed());
        ced->AgenciaDigito = Campo(h, 31, 1);
        ced->setConta(Campo(h, 32, 8).trimmed());
        ced->ContaDigito = Campo(h, 40, 1);
        // The long layout gives the convênio at column 150, not at 130 where the remittance header
        // has it. The text goes into the payee as it stands, without removing zeros as
        // LerRetorno240 does, and its length then decides how LerNossoNumeroRetorno400 cuts the
        // numbers.
        const QString codigo = convenio7 ? Campo(h, 150, 7) : Campo(h, 41, 6);
        ced->CodigoCedente = codigo;
        ced->Convenio = codigo;
    }

    b->ListadeBoletos().Clear();
    // Has to be read before the next line overwrites the field. The value goes down to
    // LerRetorno400NossoNumeroComoOTitulo, where above 0 it is a fixed width and 0 asks for one
    // computed from the title. The reading width of 11 is that of a composed number in the short
    // layout.
    const int tamanhoDoBanco = fpTamanhoMaximoNossoNum;
    fpTamanhoMaximoNossoNum = convenio7 ? 20 : 11;
    try {
        for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
            const QString& l = ARetorno[i];
            const QString tipo = Campo(l, 1, 1);
            // Type 1 is a detail in both layouts, type 7 in the long one alone. Other records,
            // such as a fine record, are passed over without an error.
            if (!(tipo == QLatin1String("1") || (convenio7 && tipo == QLatin1String("7"))))
                continue;
            // Made before the title is created, so that a detail of another payee stops the
            // reading without leaving a title behind. A convênio with more than 7 digits also uses
            // this layout but has no prefix to compare.
            if (convenio7 && ced->Convenio.size() == 7)
                ConferirConvenioDoDetalhe(ced->Convenio, Campo(l, 64, 17), false);
            TZUZuTitulo* t = b->CriarTituloNaLista();
            t->SeuNumero = convenio7 ? Campo(l, 39, 25) : Campo(l, 38, 25);
            t->NumeroDocumento = Campo(l, 117, 10);
            const int cod = Inteiro(l, 109, 2);
            t->OcorrenciaOriginal.LerCodigo(cod);
            // These are the occurrences that report a payment. For others the settlement code and
            // its text are left as the new title has them.
            if (IntEm(cod, {5, 6, 7, 8, 15, 46})) {
                t->CodigoLiquidacao = convenio7 ? Campo(l, 109, 2) : QString::number(cod);
                t->CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t->OcorrenciaOriginal.Tipo);
            }
            // Reason codes are taken for occurrences 2 to 10. The code as read and its description
            // are appended together, so the two lists stay parallel, and a reason without a known
            // text adds an empty description instead of shifting the later ones.
            if (cod >= 2 && cod <= 10) {
                const QString motivo = convenio7 ? Campo(l, 87, 2) : Campo(l, 81, 2);
                const int m = convenio7 ? StrToIntDef(motivo, 0) : StrToIntStrict(motivo);
                t->MotivoRejeicaoComando.append(motivo);
                t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, m));
            }
            t->DataOcorrencia = DataDDMMAA(l, 111);
            t->setVencimento(DataDDMMAA(l, 147));
            t->ValorDocumento = Valor(l, 153, 13);
            LerValoresDetalhe400(t, l);
            t->setCarteira(Campo(l, 107, 2));
            // Needs the carteira set on the line before, because the width of the number is worked
            // out from it when the bank has no fixed one.
            LerNossoNumeroRetorno400(t, convenio7 ? Campo(l, 64, 17) : Campo(l, 63, 11), convenio7, tamanhoDoBanco);
            t->ValorDespesaCobranca = Valor(l, 182, 7);
            t->ValorOutrasDespesas = Valor(l, 189, 13);
            // A field of zeros means that nothing has been credited yet, so DataCredito is left
            // unset instead of being given a date made from zeros.
            if (Inteiro(l, 176, 6) != 0)
                t->DataCredito = DataDDMMAA(l, 176);
        }
    } catch (...) {
        fpTamanhoMaximoNossoNum = 10;
        throw;
    }
    // The normal end and the exception above both leave 10 in the shared field, as in
    // LerRetorno240, so the reading width of 20 or 11 does not outlast the file.
    fpTamanhoMaximoNossoNum = 10;
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoBrasil::CodOcorrenciaToTipo(int CodOcorrencia)
{
    // Codes whose meaning depends on the layout are resolved first, and what is left falls through
    // to the common switch below. Code 5, for example, is a transfer out of the carteira in the
    // CNAB 240 and a settlement without registration in the CNAB 400. The layout is that of
    // LayoutRemessa, not of the file in hand, so it has to match the return being read.
    if (ZUZuBoleto()->LayoutRemessa == c240) {
        switch (CodOcorrencia) {
        case 3: return toRetornoRegistroRecusado;
        case 4: return toRetornoTransferenciaCarteiraEntrada;
        case 5: return toRetornoTransferenciaCarteiraBaixa;
        case 15: return toRetornoBaixadoFrancoPagamento;
        case 17: return toRetornoLiquidadoSemRegistro;
        case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
        case 24: return toRetornoRetiradoDeCartorio;
        case 25: return toRetornoBaixaPorProtesto;
        case 26: return toRetornoInstrucaoRejeitada;
        case 27: return toRetornoAlteracaoUsoCedente;
        case 28: return toRetornoDebitoTarifas;
        case 29: return toRetornoOcorrenciasDoSacado;
        case 30: return toRetornoAlteracaoDadosRejeitados;
        case 50: return toRetornoChequePendenteCompensacao;
        default: break;
        }
    } else {
        switch (CodOcorrencia) {
        case 3: return toRetornoComandoRecusado;
        case 5: return toRetornoLiquidadoSemRegistro;
        case 7: return toRetornoLiquidadoPorConta;
        case 8: return toRetornoLiquidadoSaldoRestante;
        case 10: return toRetornoBaixaSolicitada;
        case 15: return toRetornoLiquidadoEmCartorio;
        case 16: return toRetornoConfirmacaoAlteracaoJurosMora;
        case 20: return toRetornoDebitoEmConta;
        case 21: return toRetornoNomeSacadoAlterado;
        case 22: return toRetornoEnderecoSacadoAlterado;
        case 24: return toRetornoProtestoSustado;
        case 25: return toRetornoJurosDispensados;
        case 28: return toRetornoManutencaoTituloVencido;
        case 31: return toRetornoDescontoConcedido;
        case 32: return toRetornoDescontoCancelado;
        case 33: return toRetornoDescontoRetificado;
        case 34: return toRetornoAlterarDataDesconto;
        case 35: return toRetornoRecebimentoInstrucaoAlterarJuros;
        case 36: return toRetornoRecebimentoInstrucaoDispensarJuros;
        case 37: return toRetornoDispensarIndexador;
        case 38: return toRetornoDispensarPrazoLimiteRecebimento;
        case 39: return toRetornoAlterarPrazoLimiteRecebimento;
        case 46: return toRetornoChequePendenteCompensacao;
        case 72: return toRetornoTipoCobrancaAlterado;
        case 96: return toRetornoDespesasProtesto;
        case 97: return toRetornoProtestoSustado;
        case 98: return toRetornoDebitoCustasAntecipadas;
        default: break;
        }
    }
    // Codes that mean the same in both layouts. A code answered above does not get here, so if one
    // of these comes to differ in a layout, a case in that layout's switch is enough to override
    // it. Unknown codes become toRetornoOutrasOcorrencias and do not raise.
    switch (CodOcorrencia) {
    case 2: return toRetornoRegistroConfirmado;
    case 6: return toRetornoLiquidado;
    case 9: return toRetornoBaixaAutomatica;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 23: return toRetornoEntradaEmCartorio;
    case 44: return toRetornoChequeDevolvido;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Goes the other way in the same two steps, first the layout, then the common types. Types without
// a case give "02": toRetornoRegistroConfirmado relies on that default, and
// toRetornoOutrasOcorrencias ends there too, so a code unknown to CodOcorrenciaToTipo does not
// come back as it was.
QString TZUZuBancoBrasil::TipoOCorrenciaToCod(TZUZuTipoOcorrencia t)
{
    if (ZUZuBoleto()->LayoutRemessa == c240) {
        switch (t) {
        case toRetornoAlteracaoDadosRejeitados: return QStringLiteral("30");
        case toRetornoAlteracaoUsoCedente: return QStringLiteral("27");
        case toRetornoBaixaAutomatica: return QStringLiteral("09");
        case toRetornoBaixadoFrancoPagamento: return QStringLiteral("15");
        case toRetornoBaixaPorProtesto: return QStringLiteral("25");
        case toRetornoChequePendenteCompensacao: return QStringLiteral("50");
        case toRetornoDebitoTarifas: return QStringLiteral("28");
        case toRetornoInstrucaoRejeitada: return QStringLiteral("26");
        case toRetornoLiquidadoSemRegistro: return QStringLiteral("17");
        case toRetornoOcorrenciasDoSacado: return QStringLiteral("29");
        case toRetornoRecebimentoInstrucaoSustarProtesto: return QStringLiteral("20");
        case toRetornoRegistroRecusado: return QStringLiteral("03");
        case toRetornoRetiradoDeCartorio: return QStringLiteral("24");
        case toRetornoTransferenciaCarteiraBaixa: return QStringLiteral("05");
        case toRetornoTransferenciaCarteiraEntrada: return QStringLiteral("04");
        default: break;
        }
    } else {
        switch (t) {
        case toRetornoAlterarDataDesconto: return QStringLiteral("34");
        case toRetornoAlterarPrazoLimiteRecebimento: return QStringLiteral("39");
        case toRetornoBaixaSolicitada: return QStringLiteral("10");
        case toRetornoChequePendenteCompensacao: return QStringLiteral("46");
        case toRetornoComandoRecusado: return QStringLiteral("03");
        case toRetornoConfirmacaoAlteracaoJurosMora: return QStringLiteral("16");
        case toRetornoDebitoCustasAntecipadas: return QStringLiteral("98");
        case toRetornoDebitoEmConta: return QStringLiteral("20");
        case toRetornoDescontoCancelado: return QStringLiteral("32");
        case toRetornoDescontoConcedido: return QStringLiteral("31");
        case toRetornoDescontoRetificado: return QStringLiteral("33");
        case toRetornoDespesasProtesto: return QStringLiteral("96");
        case toRetornoDespesasSustacaoProtesto: return QStringLiteral("97");
        case toRetornoDispensarIndexador: return QStringLiteral("37");
        case toRetornoDispensarPrazoLimiteRecebimento: return QStringLiteral("38");
        case toRetornoEnderecoSacadoAlterado: return QStringLiteral("22");
        case toRetornoJurosDispensados: return QStringLiteral("25");
        case toRetornoLiquidadoEmCartorio: return QStringLiteral("15");
        case toRetornoLiquidadoPorConta: return QStringLiteral("07");
        case toRetornoLiquidadoSaldoRestante: return QStringLiteral("08");
        case toRetornoLiquidadoSemRegistro: return QStringLiteral("05");
        case toRetornoManutencaoTituloVencido: return QStringLiteral("28");
        case toRetornoNomeSacadoAlterado: return QStringLiteral("21");
        case toRetornoProtestoSustado: return QStringLiteral("24");
        case toRetornoRecebimentoInstrucaoAlterarJuros: return QStringLiteral("35");
        case toRetornoRecebimentoInstrucaoDispensarJuros: return QStringLiteral("36");
        case toRetornoTipoCobrancaAlterado: return QStringLiteral("72");
        default: break;
        }
    }
    switch (t) {
    case toRetornoAbatimentoCancelado: return QStringLiteral("13");
    case toRetornoAbatimentoConcedido: return QStringLiteral("12");
    case toRetornoChequeDevolvido: return QStringLiteral("44");
    case toRetornoEntradaEmCartorio: return QStringLiteral("23");
    case toRetornoLiquidado: return QStringLiteral("06");
    case toRetornoRecebimentoInstrucaoProtestar: return QStringLiteral("19");
    case toRetornoTituloEmSer: return QStringLiteral("11");
    case toRetornoVencimentoAlterado: return QStringLiteral("14");
    default: return QStringLiteral("02");
    }
}

// Finds the text by way of the code: toRetornoLiquidado gives "06", then 6, then "06-Liquidação
// Normal" in the CNAB 400 or "06 – Liquidação" in the CNAB 240. As types without a code give "02",
// they are described as a confirmed entry.
QString TZUZuBancoBrasil::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia t)
{
    const int cod = TipoOCorrenciaToCod(t).toInt();
    const auto& textos = ZUZuBoleto()->LayoutRemessa == c240 ? Textos240() : Textos400();
    const auto it = textos.find(cod);
    return it == textos.end() ? QString() : it->second;
}

// Reads the codes that Comando400 writes and does not look at LayoutRemessa. The codes of
// Movimento240Brasil differ in places: 31 is toRemessaOutrasOcorrencias here, while the CNAB 240
// uses it to waive interest. A code that is not listed counts as a new registration.
TZUZuTipoOcorrencia TZUZuBancoBrasil::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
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
    case 40: return toRemessaAlterarModalidade;
    default: return toRemessaRegistrar;
    }
}

// One reason number has many meanings, so the table is picked by layout and occurrence type before
// the number is looked up. Tables of one layout come first, then those shared by both, and an
// empty text says that no description is known. Code 1, for instance, is "Por saldo" for a
// settlement in the CNAB 240 and "01-Liquidação normal" in the CNAB 400.
QString TZUZuBancoBrasil::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    const bool c240Layout = ZUZuBoleto()->LayoutRemessa == c240;
    auto procurar = [CodMotivo](const Motivos& m) {
        const auto it = m.find(CodMotivo);
        return it == m.end() ? QString() : it->second;
    };
    if (c240Layout) {
        if (t == toRetornoBaixaAutomatica || t == toRetornoLiquidado || t == toRetornoLiquidadoSemRegistro) {
            static const Motivos m = {
                {1, QStringLiteral("Por saldo")}, {2, QStringLiteral("Parcial")},
                {3, QStringLiteral("No proprio banco")}, {4, QStringLiteral("Compensacao eletronica")},
                {5, QStringLiteral("Compensacao convencional")}, {6, QStringLiteral("Por meio eletronico")},
                {7, QStringLiteral("Apos feriado local")}, {8, QStringLiteral("Em cartorio")},
                {9, QStringLiteral("Comandada banco")}, {10, QStringLiteral("Comandada cliente arquivo")},
                {11, QStringLiteral("Comandada cliente on-line")}, {12, QStringLiteral("Decurso prazo - cliente")},
                {13, QStringLiteral("Decurso prazo - banco")},
                {30, QStringLiteral("Liquidação no Guichê de Caixa em cheque")}};
            const QString s = procurar(m);
            // An automatic write-off has a second table further down, so a number missing here
            // goes on to it: 9 is answered here with "Comandada banco", while 90 is found below as
            // "90-Baixa automática". The two settlement types have no other table and return at
            // once, if need be with an empty text.
            if (!s.isEmpty() || t != toRetornoBaixaAutomatica)
                return s;
        } else if (t == toRetornoDebitoTarifas) {
            static const Motivos m = {
                {1, QStringLiteral("01-Tarifa de Extrato de Posição")},
                {2, QStringLiteral("02-Tarifa de Manutenção de Título Vencido")},
                {3, QStringLiteral("03-Tarifa de Sustação")}, {4, QStringLiteral("04-Tarifa de Protesto")},
                {5, QStringLiteral("05-Tarifa de Outras Instruções")},
                {6, QStringLiteral("06-Tarifa de Outras Ocorrências")},
                {7, QStringLiteral("07-Tarifa de Envio de Duplicata ao Sacado")},
                {8, QStringLiteral("08-Custas de Protesto")},
                {9, QStringLiteral("09-Custas de Sustação de Protesto")},
                {10, QStringLiteral("10-Custas de Cartório Distribuidor")},
                {11, QStringLiteral("11-Custas de Edital")},
                {12, QStringLiteral("12-Tarifa Sobre Devolução de Título Vencido")},
                {13, QStringLiteral("13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação")},
                {14, QStringLiteral("14-Tarifa Sobre Reapresentação Automática")},
                {15, QStringLiteral("15-Tarifa Sobre Rateio de Crédito")},
                {16, QStringLiteral("16-Tarifa Sobre Informações Via Fax")},
                {17, QStringLiteral("17-Tarifa Sobre Prorrogação de Vencimento")},
                {18, QStringLiteral("18-Tarifa Sobre Alteração de Abatimento/Desconto")},
                {19, QStringLiteral("19-Tarifa Sobre Arquivo mensal (Em Ser)")},
                {20, QStringLiteral("20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco")}};
            return procurar(m);
        } else if (t == toRetornoRegistroRecusado) {
            return procurar(MotivosRecusa240());
        }
    } else {
        if (t == toRetornoComandoRecusado)
            return procurar(MotivosComandoRecusado400());
        if (t == toRetornoLiquidado || t == toRetornoLiquidadoEmCartorio || t == toRetornoLiquidadoPorConta
            || t == toRetornoLiquidadoSaldoRestante || t == toRetornoLiquidadoSemRegistro) {
            static const Motivos m = {
                {1, QStringLiteral("01-Liquidação normal")}, {2, QStringLiteral("02-Liquidação parcial")},
                {3, QStringLiteral("03-Liquidação por saldo")},
                {4, QStringLiteral("04-Liquidação com cheque a compensar")},
                {5, QStringLiteral("05-Liquidação de título sem registro (carteira 7 tipo 4)")},
                {7, QStringLiteral("07-Liquidação na apresentação")}, {9, QStringLiteral("09-Liquidação em cartório")}};
            return procurar(m);
        }
        if (t == toRetornoTipoCobrancaAlterado || t == toRetornoTituloPagoEmCheque) {
            static const Motivos m = {
                {0, QStringLiteral("00-Transferência de título de cobrança simples para descontada ou vice-versa")},
                {52, QStringLiteral("52-Reembolso de título vendor ou descontado")}};
            return procurar(m);
        }
    }
    // Shared by both layouts, and the second stop for CNAB 240 write-offs whose number was not in
    // the table above. Reason 15 is the one that reads differently per layout, so it is answered
    // ahead of the common table, which has no entry for it.
    if (t == toRetornoBaixaAutomatica || t == toRetornoBaixaSolicitada || t == toRetornoDebitoEmConta) {
        if (CodMotivo == 15)
            return c240Layout ? QStringLiteral("15-Título Excluído") : QStringLiteral("15-Protestado");
        static const Motivos m = {
            {0, QStringLiteral("00-Solicitada pelo cliente")}, {14, QStringLiteral("14-Protestado")},
            {18, QStringLiteral("18-Por alteração de carteira")}, {19, QStringLiteral("19-Débito automático")},
            {31, QStringLiteral("31-Liquidado anteriormente")}, {32, QStringLiteral("32-Habilitado em processo")},
            {33, QStringLiteral("33-Incobrável por nosso intermédio")},
            {34, QStringLiteral("34-Transferido para créditos em liquidação")},
            {46, QStringLiteral("46-Por alteração da variação")}, {47, QStringLiteral("47-Por alteração da variação")},
            {51, QStringLiteral("51-Acerto")}, {90, QStringLiteral("90-Baixa automática")}};
        return procurar(m);
    }
    // Reason 0 has a text of its own here, as in the write-off table above, so zero must not be
    // treated as "no reason" before the lookup.
    if (t == toRetornoRegistroConfirmado) {
        static const Motivos m = {
            {0, QStringLiteral("00-Por meio magnético")}, {11, QStringLiteral("11-Por via convencional")},
            {16, QStringLiteral("16-Por alteração do código do cedente")},
            {17, QStringLiteral("17-Por alteração da variação")}, {18, QStringLiteral("18-Por alteração de carteira")}};
        return procurar(m);
    }
    return QString();
}
