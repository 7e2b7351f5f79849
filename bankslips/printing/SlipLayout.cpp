/*
 * Describes the printed slip pages as data: SlipPageFor chooses margins and the bands for one
 * title, and a builder for each band fills it with boxes, texts, lines and the places of logo,
 * digit line and bar code. Nothing is drawn and no title is read here; a box carries its caption
 * and the names of the fields to show in it. Coordinates are millimetres from the top left of the
 * band, not of the page. They are written out by hand, so making a row taller means moving the
 * rows below it and checking the band's height.
 */
#include "bankslips/printing/SlipLayout.h"

namespace {

// With no `campos` the box has just its caption, as for "Uso do Banco". The field names are plain
// strings, so a misspelt one still compiles. The options are positional: aligning to the right
// means passing the size and the bold flag too, as in `8, false, true`.
SlipBox Caixa(double x, double y, double w, double h, const QString& legenda, QStringList campos = {},
              double pontos = 8, bool negrito = false, bool direita = false)
{
    SlipBox b;
    b.mm = QRectF(x, y, w, h);
    b.legenda = legenda;
    b.campos = std::move(campos);
    b.pontos = pontos;
    b.negrito = negrito;
    b.direita = direita;
    return b;
}

// The instruction box: it grows with its text, and what lies below it in the band moves down.
SlipBox Instrucoes(double x, double y, double w, double h, const QString& legenda, double pontos)
{
    // `h` is the starting height. The callers choose it to match what stands beside the box, such
    // as 35 mm in Corpo against five boxes of 7 mm.
    SlipBox b = Caixa(x, y, w, h, legenda, {QStringLiteral("instrucoes")}, pontos);
    b.cresce = true;
    return b;
}

// A free text has no caption and no field names: `texto` is the fixed wording itself. The default
// size is 7 points here, against 8 in Caixa.
SlipText Texto(double x, double y, double w, double h, const QString& texto, double pontos = 7, bool negrito = false,
               bool direita = false)
{
    SlipText t;
    t.mm = QRectF(x, y, w, h);
    t.texto = texto;
    t.pontos = pontos;
    t.negrito = negrito;
    t.direita = direita;
    return t;
}

// Sets the kind, name and height; everything else keeps the defaults of SlipBand until the builder
// fills it. The height is not worked out from the contents, so a builder that adds something lower
// down must raise it as well.
SlipBand Banda(SlipBandKind tipo, const QString& nome, double altura)
{
    SlipBand b;
    b.tipo = tipo;
    b.nome = nome;
    b.alturaMm = altura;
    return b;
}

// Goes with the side margins of 4 and 3 mm set in SlipPageFor: 203 + 4 + 3 = 210 mm, the width of
// an A4 sheet. Carne has other margins and does not use it.
constexpr double W = 203;  // usable width of the standard page
// Leaves a column of W - C = 50 mm. In the rows that reach this column, the widths to its left
// must add up to 153, or boxes overlap or leave a gap.
constexpr double C = 153;  // start of the right-hand column

// The order decides the place on paper: MotivosNaoEntrega puts even indexes in the left column and
// odd ones in the right. The list is built during static initialisation, so SlipPageFor must not
// be called from the static initialiser of another source file.
const QStringList kMotivos = {
    QStringLiteral("[   ] Mudou-se"), QStringLiteral("[   ] Recusado"), QStringLiteral("[   ] Desconhecido"),
    QStringLiteral("[   ] Ausente"), QStringLiteral("[   ] Não procurado"), QStringLiteral("[   ] Falecido"),
    QStringLiteral("[   ] Não existe nº. indicado"), QStringLiteral("[   ] Endereço insuficiente"),
    QStringLiteral("[   ] Outros (anotar no verso)")};

// Declared ahead because the short overload just below calls this one before its definition.
void Cabecalho(SlipBand& b, double largura, const QString& titulo, double x, double y);

void Cabecalho(SlipBand& b, double largura, const QString& titulo)
{
    Cabecalho(b, largura, titulo, 0, 0);
}

// Draws the top strip of a slip with its corner at (x, y), so that a band can hold a second slip
// beside or below the first. The strip ends at y + 9.5, which is why the first row of boxes starts
// at y + 10.
void Cabecalho(SlipBand& b, double largura, const QString& titulo, double x, double y)
{
    b.logos << QRectF(x, y, 38, 9);
    b.codigosBanco << QRectF(x + 40, y + 1, 22, 8);
    // QLineF takes two end points, unlike QRectF with its width and height, so `x` and `y` have to
    // be added to both ends. The two upright lines enclose the bank code, which lies between x +
    // 40 and x + 62.
    b.linhas << QLineF(x + 39.5, y, x + 39.5, y + 9.5) << QLineF(x + 62.5, y, x + 62.5, y + 9.5)
             << QLineF(x, y + 9.5, x + largura, y + 9.5);
    // An empty title leaves the space from x + 64 free. The slips with a digit line pass an empty
    // one and put that line there.
    if (!titulo.isEmpty())
        b.textos << Texto(x + 64, y + 2.5, largura - 64, 6, titulo, 10, true, true);
}

// The box runs from `x` to the right edge W, so `x` has to be given in page-wide coordinates; with
// C it is 50 mm wide.
void MotivosNaoEntrega(SlipBand& b, double x, double y, const QString& titulo)
{
    b.caixas << Caixa(x, y, W - x, 30, titulo);
    // Two columns 24 mm apart, rows of 5 mm: index 5 falls in column 1, row 2, at x + 25.5 and y +
    // 15. Five rows fit, which is ten entries; an eleventh would start at y + 30, on the bottom
    // edge of the box.
    for (int i = 0; i < kMotivos.size(); ++i)
        b.textos << Texto(x + 1.5 + (i % 2) * 24, y + 5 + (i / 2) * 5, 24, 4, kMotivos.at(i), 5);
}

SlipBand Entrega()
{
    SlipBand b = Banda(SlipBandKind::Entrega, QStringLiteral("Comprovante de Entrega"), 53.7);
    Cabecalho(b, W, QStringLiteral("Comprovante de Entrega"));
    // Four rows of 8 mm from y = 10 to 42. Each row ends at 153, for example 30 + 40 + 20 + 63,
    // where the box of reasons begins.
    b.caixas << Caixa(0, 10, 110, 8, QStringLiteral("Beneficiário"), {QStringLiteral("beneficiario")})
             << Caixa(110, 10, 43, 8, QStringLiteral("Agencia / Codigo Beneficiário"), {QStringLiteral("codigoBeneficiario")})
             << Caixa(0, 18, 110, 8, QStringLiteral("Pagador"), {QStringLiteral("pagadorNome")})
             << Caixa(110, 18, 43, 8, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 8, false, true)
             << Caixa(0, 26, 30, 8, QStringLiteral("Vencimento"), {QStringLiteral("vencimentoSempre")})
             << Caixa(30, 26, 40, 8, QStringLiteral("Número do Documento"), {QStringLiteral("numeroDocumento")})
             << Caixa(70, 26, 20, 8, QStringLiteral("Espécie"), {QStringLiteral("=R$")})
             << Caixa(90, 26, 63, 8, QStringLiteral("Valor do Documento"), {QStringLiteral("valorSempre")}, 8, true, true)
             << Caixa(0, 34, 110, 8, QStringLiteral("Local de Pagamento"), {QStringLiteral("localPagamento")}, 7)
             << Caixa(110, 34, 43, 8, QStringLiteral("Data do Processamento"), {QStringLiteral("dataProcessamento")});
    // Two pairs of date and signature, at y = 43 and y = 48, stand to the right of the receipt
    // sentence, which is split over two texts.
    b.textos << Texto(0, 43, 60, 4, QStringLiteral("Recebemos o Titulo "), 7)
             << Texto(0, 47, 60, 4, QStringLiteral("com as características acima"), 7)
             << Texto(62, 43, 20, 4, QStringLiteral("Data"), 6) << Texto(84, 43, 30, 4, QStringLiteral("Assinatura"), 6)
             << Texto(62, 48, 20, 4, QStringLiteral("Data"), 6) << Texto(84, 48, 30, 4, QStringLiteral("Assinatura"), 6);
    // Occupies y = 10 to 40 of the right-hand column, beside the rows above.
    MotivosNaoEntrega(b, C, 10, QStringLiteral("Motivo de nao entrega. (Para uso da empresa entregadora)"));
    b.corte = true;
    return b;
}

// The same height and closing texts as Entrega, with addresses, the document date and blank boxes
// for the amounts paid. SlipPageFor uses one or the other, never both.
SlipBand Entrega2()
{
    SlipBand b = Banda(SlipBandKind::Entrega2, QStringLiteral("Comprovante de Entrega"), 53.7);
    Cabecalho(b, W, QStringLiteral("Comprovante de Entrega"));
    // The left block is 110 mm wide and the next column 43. Their rows differ in height (9, 9, 7,
    // 7 against 6, 6, 6, 7, 7) but meet again at y = 28, 35 and 42, so a change on one side needs
    // its match on the other.
    b.caixas << Caixa(0, 10, 110, 9, QStringLiteral("Beneficiário"),
                      {QStringLiteral("beneficiario"), QStringLiteral("beneficiarioEndereco2")}, 6.5)
             << Caixa(0, 19, 110, 9, QStringLiteral("Pagador"),
                      {QStringLiteral("pagadorComDocumento"), QStringLiteral("pagadorEndereco")}, 6.5)
             << Caixa(0, 28, 27, 7, QStringLiteral("Data do Documento"), {QStringLiteral("dataDocumento")})
             << Caixa(27, 28, 35, 7, QStringLiteral("Número do Documento"), {QStringLiteral("numeroDocumento")})
             << Caixa(62, 28, 16, 7, QStringLiteral("Espécie"), {QStringLiteral("=R$")})
             << Caixa(78, 28, 32, 7, QStringLiteral("Agencia / Codigo Beneficiário"), {QStringLiteral("codigoBeneficiario")})
             << Caixa(110, 10, 43, 6, QStringLiteral("Vencimento"), {QStringLiteral("vencimentoSempre")}, 8, true, true)
             << Caixa(110, 16, 43, 6, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 8, false, true)
             << Caixa(110, 22, 43, 6, QStringLiteral("Valor do Documento"), {QStringLiteral("valorSempre")}, 8, true, true)
             << Caixa(0, 35, 38, 7, QStringLiteral("( - ) Desconto / Abatimento"))
             << Caixa(38, 35, 38, 7, QStringLiteral("( + ) Mora / Multa / Juros"))
             << Caixa(76, 35, 34, 7, QStringLiteral("( + ) Outros Acrescimos"))
             << Caixa(110, 35, 43, 7, QStringLiteral("( = ) Valor Cobrado"))
             << Caixa(110, 28, 43, 7, QStringLiteral("Data do Processamento"), {QStringLiteral("dataProcessamento")});
    b.textos << Texto(0, 43, 60, 4, QStringLiteral("Recebemos o Titulo "), 7)
             << Texto(0, 47, 60, 4, QStringLiteral("com as características acima"), 7)
             << Texto(62, 43, 20, 4, QStringLiteral("Data"), 6) << Texto(84, 43, 30, 4, QStringLiteral("Assinatura"), 6)
             << Texto(62, 48, 20, 4, QStringLiteral("Data"), 6) << Texto(84, 48, 30, 4, QStringLiteral("Assinatura"), 6);
    MotivosNaoEntrega(b, C, 10, QStringLiteral("Motivo de nao entrega. (Para uso da empresa entregadora)"));
    b.corte = true;
    return b;
}

// The rows shared by the payer's receipt and the compensation slip.
void Corpo(SlipBand& b, bool ficha)
{
    // `ficha` changes just these four captions. Positions and field names are the same for both
    // slips, so a row moved below moves in the receipt and in the compensation slip alike.
    const QString numDoc = ficha ? QStringLiteral("Número do Documento") : QStringLiteral("Numero do Documento");
    const QString especieDoc = ficha ? QStringLiteral("Espécie Doc.") : QStringLiteral("Especie Doc.");
    const QString moeda = ficha ? QStringLiteral("Espécie Moeda") : QStringLiteral("Especie");
    const QString pagador = ficha ? QStringLiteral("Pagador") : QStringLiteral("Pagador:");
    SlipBox local = Caixa(0, 10, C, 9, QStringLiteral("Local de Pagamento"), {QStringLiteral("localPagamento")}, 7);
    local.cresce = true;  // the account's own text may take several lines
    // The rows start at 10, 19, 29, 37, 45, 80 and 91 and end at 100, where the callers add their
    // own foot. The instruction box, 45 to 80, stands beside five boxes of 7 mm and has to keep
    // their total height. The due date and the amount use "vencimento" and "valor", which are
    // different field names from the "vencimentoSempre" and "valorSempre" of the other bands.
    b.caixas << local
             << Caixa(C, 10, W - C, 9, QStringLiteral("Vencimento"), {QStringLiteral("vencimento")}, 9, true, true)
             << Caixa(0, 19, C, 10, QStringLiteral("Beneficiário"),
                      {QStringLiteral("beneficiario"), QStringLiteral("beneficiarioEndereco")}, 7)
             << Caixa(C, 19, W - C, 10, QStringLiteral("Agência / Código Beneficiário"),
                      {QStringLiteral("codigoBeneficiario")}, 8, false, true)
             << Caixa(0, 29, 30, 8, QStringLiteral("Data do Documento"), {QStringLiteral("dataDocumento")})
             << Caixa(30, 29, 43, 8, numDoc, {QStringLiteral("numeroDocumento")})
             << Caixa(73, 29, 20, 8, especieDoc, {QStringLiteral("especieDoc")})
             << Caixa(93, 29, 14, 8, QStringLiteral("Aceite"), {QStringLiteral("aceite")})
             << Caixa(107, 29, C - 107, 8, QStringLiteral("Data do Processamento"), {QStringLiteral("dataProcessamento")})
             << Caixa(C, 29, W - C, 8, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 8, false, true)
             << Caixa(0, 37, 30, 8, QStringLiteral("Uso do Banco"))
             << Caixa(30, 37, 20, 8, QStringLiteral("Carteira"), {QStringLiteral("carteira")})
             << Caixa(50, 37, 23, 8, moeda, {QStringLiteral("moeda")})
             << Caixa(73, 37, 34, 8, QStringLiteral("Quantidade"))
             << Caixa(107, 37, C - 107, 8, QStringLiteral("Valor"))
             << Caixa(C, 37, W - C, 8, QStringLiteral("( = ) Valor do Documento"), {QStringLiteral("valor")}, 9, true, true)
             << Instrucoes(0, 45, C, 35, QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"), 7)
             << Caixa(C, 45, W - C, 7, QStringLiteral("( - ) Desconto / Abatimento"))
             << Caixa(C, 52, W - C, 7, QStringLiteral("( - ) Outras Deducoes"))
             << Caixa(C, 59, W - C, 7, QStringLiteral("( + ) Mora / Multa / Juros"))
             << Caixa(C, 66, W - C, 7, QStringLiteral("( + ) Outros Acrescimos"))
             << Caixa(C, 73, W - C, 7, QStringLiteral("( = ) Valor Cobrado"))
             << Caixa(0, 80, C, 11, pagador, {QStringLiteral("pagadorNome"), QStringLiteral("pagadorEndereco")}, 7.5)
             << Caixa(C, 80, W - C, 11, QStringLiteral("CPF / CNPJ"), {QStringLiteral("pagadorCpfCnpj")})
             << Caixa(0, 91, W, 9, QStringLiteral("Sacador/\nAvalista:"),
                      {QStringLiteral("avalistaLinha"), QStringLiteral("avalistaEndereco")}, 7);
}

// Header and shared rows first, then a foot from y = 100.4 that fits the 110.9 mm of the band.
SlipBand ReciboPagador()
{
    SlipBand b = Banda(SlipBandKind::ReciboPagador, QStringLiteral("Recibo do Pagador"), 110.9);
    Cabecalho(b, W, QStringLiteral("Recibo do Pagador"));
    Corpo(b, false);
    // Lies between the cheque text, which ends at x = 50, and the authentication caption, which
    // starts at C = 153: 52 + 100 = 152.
    SlipBox orientacao = Caixa(52, 100.5, 100, 9, QString(), {QStringLiteral("orientacao")}, 6.5);
    orientacao.centro = true;
    orientacao.semBorda = true;
    b.caixas << orientacao;
    // One sentence cut by hand into four lines of 2.2 mm, the last ending at 109.2. A change in
    // wording means cutting it again, each line within 50 mm.
    b.textos << Texto(0, 100.4, 50, 2.2, QStringLiteral("Recebimento através do cheque número"), 5)
             << Texto(0, 102.6, 50, 2.2, QStringLiteral("do banco."), 5)
             << Texto(0, 104.8, 50, 2.2, QStringLiteral("Esta quitação só terá validade após o"), 5)
             << Texto(0, 107.0, 50, 2.2, QStringLiteral("pagamento do cheque pelo banco sacado."), 5)
             << Texto(C, 100.5, W - C, 3, QStringLiteral("Autenticação Mecânica"), 6, false, true);
    b.corte = true;
    return b;
}

SlipBand FichaCompensacao()
{
    SlipBand b = Banda(SlipBandKind::FichaCompensacao, QStringLiteral("Ficha de Compensação"), 124.9);
    // No title, because the digit line set next takes its place from x = 64 to the right edge.
    Cabecalho(b, W, QString());
    b.linhasDigitaveis << QRectF(64, 2, W - 64, 7);
    b.pontosLinhaDigitavel = 12;
    Corpo(b, true);
    // Placed 4 mm under the shared rows, which end at y = 100. It ends at 117 and leaves 7.9 mm of
    // the band below it.
    b.codigoBarras = QRectF(0, 104, 103, 13);
    b.textos << Texto(110, 101, W - 110, 3, QStringLiteral("Autenticação - Ficha de Compensação"), 6.5, true, true);
    b.corte = true;
    return b;
}

// One band with two parts side by side: the payer's stub, 37 mm wide from x = 0, and the slip from
// x = 40 to 200. It does not use Corpo, since the slip is just 160 mm wide and its rows are lower.
SlipBand Carne()
{
    SlipBand b = Banda(SlipBandKind::Carne, QStringLiteral("Carnê"), 99.5);
    const double s = 37;   // stub width
    const double x = 40;   // the slip begins after the cut line
    // 200 is the right edge of this page: 210 mm less the two side margins of 5 that SlipPageFor
    // sets for this layout.
    const double w = 200 - x;
    // The stub gets its own logo; Cabecalho adds a second one for the slip further down.
    b.logos << QRectF(0, 0, s, 7);
    // The stub rows follow one another without gaps from y = 10 to 85. Deduction, fine and amount
    // charged have their boxes here and not on the slip.
    b.caixas << Caixa(0, 10, 18, 7, QStringLiteral("Parcela"), {QStringLiteral("parcela")})
             << Caixa(18, 10, s - 18, 7, QString(), {QStringLiteral("totalParcelas")})
             << Caixa(0, 17, s, 7, QStringLiteral("Vencimento"), {QStringLiteral("vencimentoSempre")}, 8, true, true)
             << Caixa(0, 24, s, 7, QStringLiteral("Agência / Código Beneficiário"), {QStringLiteral("codigoBeneficiario")}, 7)
             << Caixa(0, 31, 12, 7, QStringLiteral("Espécie"), {QStringLiteral("=R$")})
             << Caixa(12, 31, s - 12, 7, QStringLiteral("Quantidade"))
             << Caixa(0, 38, s, 7, QStringLiteral("( = ) Valor do Documento"), {QStringLiteral("valorSempre")}, 8, true, true)
             << Caixa(0, 45, s, 6, QStringLiteral("( - ) Desconto / Abatimento"))
             << Caixa(0, 51, s, 6, QStringLiteral("( + ) Mora / Multa"))
             << Caixa(0, 57, s, 6, QStringLiteral("( = ) Valor Cobrado"))
             << Caixa(0, 63, s, 7, QStringLiteral("Número Documento"), {QStringLiteral("numeroDocumento")}, 7)
             << Caixa(0, 70, s, 7, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 7)
             << Caixa(0, 77, s, 8, QStringLiteral("Pagador"), {QStringLiteral("pagadorNome"), QStringLiteral("pagadorCpfCnpjCarne")}, 5.5);
    // The two borderless boxes and the last line fill what is left of the stub: 85.2 to 89.2, 89.2
    // to 96.7 and 96.8 to 99.3, in a band of 99.5. There is no room for another row without taking
    // height from one above.
    SlipBox benef = Caixa(0, 85.2, s, 4, QString(), {QStringLiteral("beneficiarioCarne")}, 4);
    benef.semBorda = true;
    SlipBox orientacao = Caixa(0, 89.2, s, 7.5, QString(), {QStringLiteral("orientacao")}, 4);
    orientacao.semBorda = true;
    orientacao.centro = true;
    b.caixas << benef << orientacao;
    b.textos << Texto(0, 7, s, 3, QStringLiteral("Recibo do Pagador"), 6, true)
             << Texto(0, 96.8, s, 2.5, QStringLiteral("Autenticar no Verso"), 5);
    // In the middle of the 3 mm gap between stub and slip. Its lower end repeats the height given
    // to Banda, so the two numbers have to change together.
    b.linhasPontilhadas << QLineF(38.5, 0, 38.5, 99.5);

    // The strip is shifted by `x`, and its rule then ends at 40 + 160 = 200. The digit line is
    // shifted by the same amount.
    Cabecalho(b, w, QString(), x, 0);
    b.linhasDigitaveis << QRectF(x + 64, 2, w - 64, 7);
    b.pontosLinhaDigitavel = 10;
    // Start of the slip's right-hand column, 200 - 42 = 158. The left part is therefore c - x =
    // 118 mm wide.
    const double c = x + w - 42;
    // In the two rows of small boxes the fixed widths add up to 80 (24 + 30 + 16 + 10 and 24 + 16
    // + 14 + 26), and the last box takes the remaining c - x - 80 = 38 mm.
    b.caixas << Caixa(x, 10, c - x, 8, QStringLiteral("Local de Pagamento"), {QStringLiteral("localPagamento")}, 7)
             << Caixa(c, 10, x + w - c, 8, QStringLiteral("Vencimento"), {QStringLiteral("vencimentoSempre")}, 9, true, true)
             << Caixa(x, 18, c - x, 9, QStringLiteral("Beneficiário"),
                      {QStringLiteral("beneficiario"), QStringLiteral("beneficiarioEndereco")}, 6.5)
             << Caixa(c, 18, x + w - c, 9, QStringLiteral("Agência / Código Beneficiario"), {QStringLiteral("codigoBeneficiario")}, 7, false, true)
             << Caixa(x, 27, 24, 7, QStringLiteral("Data do Documento"), {QStringLiteral("dataDocumento")}, 7)
             << Caixa(x + 24, 27, 30, 7, QStringLiteral("Número do Documento"), {QStringLiteral("numeroDocumento")}, 7)
             << Caixa(x + 54, 27, 16, 7, QStringLiteral("Espécie Doc."), {QStringLiteral("especieDoc")}, 7)
             << Caixa(x + 70, 27, 10, 7, QStringLiteral("Aceite"), {QStringLiteral("aceite")}, 7)
             << Caixa(x + 80, 27, c - x - 80, 7, QStringLiteral("Data do Processamento"), {QStringLiteral("dataProcessamento")}, 7)
             << Caixa(c, 27, x + w - c, 7, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 7, false, true)
             << Caixa(x, 34, 24, 7, QStringLiteral("Uso do Banco"))
             << Caixa(x + 24, 34, 16, 7, QStringLiteral("Carteira"), {QStringLiteral("carteira")}, 7)
             << Caixa(x + 40, 34, 14, 7, QStringLiteral("Espécie"), {QStringLiteral("=R$")}, 7)
             << Caixa(x + 54, 34, 26, 7, QStringLiteral("Quantidade"))
             << Caixa(x + 80, 34, c - x - 80, 7, QStringLiteral("Valor"))
             << Caixa(c, 34, x + w - c, 7, QStringLiteral("( = ) Valor do Documento"), {QStringLiteral("valorSempre")}, 8, true, true)
             << Instrucoes(x, 41, c - x, 24, QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"), 6.5)
             << Caixa(x, 65, c - x, 11, QStringLiteral("Pagador"),
                      {QStringLiteral("pagadorNome"), QStringLiteral("pagadorEnderecoLinha1"), QStringLiteral("pagadorEnderecoLinha2")}, 6.5)
             << Caixa(c, 65, x + w - c, 11, QStringLiteral("CPF / CNPJ do Sacado"), {QStringLiteral("pagadorCpfCnpj")}, 7)
             << Caixa(x, 76, w, 5, QStringLiteral("Sacador/Avalista:"), {QStringLiteral("avalistaUmaLinha")}, 6);
    // The right-hand column has no boxes beside the instructions, from y = 41 to 65; the
    // authentication caption heads that free space.
    b.textos << Texto(x + 37.5, 41.5, 1, 3, QStringLiteral("x"), 6) << Texto(c, 41, x + w - c, 3, QStringLiteral("Autenticação Mecânica"), 6, false, true)
             << Texto(c, 82, x + w - c, 3, QStringLiteral("Ficha de Compensação"), 6, true, true);
    // Starts half a millimetre under the guarantor's box, which ends at 81, and reaches 99 in a
    // band of 99.5.
    b.codigoBarras = QRectF(x, 81.5, 123, 17.5);
    b.corte = true;
    return b;
}

// One band with a receipt above and a complete slip below, each with its own logo, bank code and
// digit line. The lower part is placed from `y`, so it can be moved as a whole.
SlipBand ReciboTopo()
{
    SlipBand b = Banda(SlipBandKind::ReciboTopo, QStringLiteral("Recibo no topo"), 137.8);
    Cabecalho(b, W, QString());
    // Shortened by 22 mm, to end at x = 181, where the receipt caption begins. The point size set
    // next belongs to the band, so it holds for the lower digit line too.
    b.linhasDigitaveis << QRectF(64, 2, W - 64 - 22, 7);
    b.pontosLinhaDigitavel = 10;
    b.textos << Texto(W - 22, 0, 22, 3, QStringLiteral("Recibo do pagador"), 5.5, false, true);
    // Four rows of 7 mm, from y = 10 to 38, each ending at C. The document kind is taken from the
    // title here, while the delivery bands write "=R$" under a similar caption.
    b.caixas << Caixa(0, 10, 110, 7, QStringLiteral("Beneficiário"), {QStringLiteral("beneficiario")}, 7)
             << Caixa(110, 10, 43, 7, QStringLiteral("Agencia / Codigo Beneficiário"), {QStringLiteral("codigoBeneficiario")}, 7)
             << Caixa(0, 17, 110, 7, QStringLiteral("Pagador"), {QStringLiteral("pagadorNome")}, 7, true)
             << Caixa(110, 17, 43, 7, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 7, false, true)
             << Caixa(0, 24, 30, 7, QStringLiteral("Vencimento"), {QStringLiteral("vencimentoSempre")}, 7)
             << Caixa(30, 24, 40, 7, QStringLiteral("Número do Documento"), {QStringLiteral("numeroDocumento")}, 7)
             << Caixa(70, 24, 20, 7, QStringLiteral("Espécie"), {QStringLiteral("especieDoc")}, 7)
             << Caixa(90, 24, 63, 7, QStringLiteral("Valor do Documento"), {QStringLiteral("valorSempre")}, 7, true, true)
             << Caixa(0, 31, 50, 7, QStringLiteral("Para uso do banco"));
    // Shares the last row with the box for the bank's use: 50 + 103 = 153.
    SlipBox orientacao = Caixa(50, 31, 103, 7, QString(), {QStringLiteral("orientacao")}, 5.5);
    orientacao.centro = true;
    orientacao.semBorda = true;
    b.caixas << orientacao;
    MotivosNaoEntrega(b, C, 10, QStringLiteral("Motivo de não entrega. (Para uso da empresa entregadora)"));
    b.textos << Texto(0, 38.2, 50, 3, QStringLiteral("Recebemos o Título / Ausente"), 5.5)
             << Texto(50, 38.2, 40, 3, QStringLiteral("com as caracteristícas acima"), 5.5)
             << Texto(92, 38.2, 20, 3, QStringLiteral("Data"), 5.5) << Texto(112, 38.2, 40, 3, QStringLiteral("Assinatura"), 5.5);
    // Separates the two parts: the receipt's last texts end at 41.2 and the lower slip starts at
    // 44.
    b.linhasPontilhadas << QLineF(0, 41.8, W, 41.8);

    // Every position of the lower slip is an offset from this value, but the band's height is not:
    // moving the slip down by 2 mm means raising 137.8 by 2 as well.
    const double y = 44;
    Cabecalho(b, W, QString(), 0, y);
    b.linhasDigitaveis << QRectF(64, y + 2, W - 64, 7);
    // Not Corpo: the rows are lower and some field names differ, such as "dataProcessamentoSempre"
    // and "carteiraTopo". The instructions, 21 mm, match three boxes of 7 on the right, and the
    // payer's 12 mm match two of 6.
    b.caixas << Caixa(0, y + 10, C, 8, QStringLiteral("Local de Pagamento"), {QStringLiteral("localPagamento")}, 7)
             << Caixa(C, y + 10, W - C, 8, QStringLiteral("Vencimento"), {QStringLiteral("vencimentoSempre")}, 9, true, true)
             << Caixa(0, y + 18, C, 9, QStringLiteral("Beneficiário"),
                      {QStringLiteral("beneficiario"), QStringLiteral("beneficiarioEndereco")}, 9)
             << Caixa(C, y + 18, W - C, 9, QStringLiteral("Agência / Código Beneficiário"), {QStringLiteral("codigoBeneficiario")}, 8, false, true)
             << Caixa(0, y + 27, 30, 7, QStringLiteral("Data do Documento"), {QStringLiteral("dataDocumento")})
             << Caixa(30, y + 27, 43, 7, QStringLiteral("Número do Documento"), {QStringLiteral("numeroDocumento")})
             << Caixa(73, y + 27, 20, 7, QStringLiteral("Espécie Doc."), {QStringLiteral("especieDoc")})
             << Caixa(93, y + 27, 14, 7, QStringLiteral("Aceite"), {QStringLiteral("aceite")})
             << Caixa(107, y + 27, C - 107, 7, QStringLiteral("Data do Processamento"), {QStringLiteral("dataProcessamentoSempre")})
             << Caixa(C, y + 27, W - C, 7, QStringLiteral("Nosso Número"), {QStringLiteral("nossoNumero")}, 8, false, true)
             << Caixa(0, y + 34, 30, 7, QString())
             << Caixa(30, y + 34, 20, 7, QStringLiteral("Carteira"), {QStringLiteral("carteiraTopo")})
             << Caixa(50, y + 34, 23, 7, QStringLiteral("Espécie"), {QStringLiteral("moeda")})
             << Caixa(73, y + 34, 34, 7, QStringLiteral("Quantidade"))
             << Caixa(107, y + 34, C - 107, 7, QStringLiteral("Valor"))
             << Caixa(C, y + 34, W - C, 7, QStringLiteral("( = ) Valor do Documento"), {QStringLiteral("valorSempre")}, 9, true, true)
             << Instrucoes(0, y + 41, C, 21,
                      QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)"), 7)
             << Caixa(C, y + 41, W - C, 7, QStringLiteral("( - ) Desconto / Abatimento"))
             << Caixa(C, y + 48, W - C, 7, QStringLiteral("( + ) Mora / Multa"))
             << Caixa(C, y + 55, W - C, 7, QStringLiteral("( = ) Valor Cobrado"))
             << Caixa(0, y + 62, C, 12, QStringLiteral("Pagador"),
                      {QStringLiteral("pagadorNome"), QStringLiteral("pagadorEnderecoLinha1"), QStringLiteral("pagadorEnderecoLinha2")}, 7)
             << Caixa(C, y + 62, W - C, 6, QStringLiteral("CPF / CNPJ"), {QStringLiteral("pagadorCpfCnpj")})
             << Caixa(C, y + 68, W - C, 6, QStringLiteral("Código de Baixa"))
             << Caixa(0, y + 74, W, 5, QStringLiteral("Pagador/Avalista:"), {QStringLiteral("avalistaNome")}, 7);
    // Ends at 44 + 80 + 13 = 137, which leaves 0.8 mm of the band. The caption beside it starts at
    // x = 115, clear of the 111 mm of the bar code.
    b.codigoBarras = QRectF(0, y + 80, 111, 13);
    b.textos << Texto(115, y + 79.5, W - 115, 3, QStringLiteral("Autenticação Mecânica - Ficha de Compensação"), 6.5, true, true);
    b.corte = true;
    return b;
}

}  // namespace

// Returns a new page description on each call. Its bands are those of one title, in the order they
// were added, and hold no data of the title.
SlipPage SlipPageFor(TZUZuBolLayOut layout)
{
    SlipPage p;
    switch (layout) {
    // These two layouts return at once: their single band already contains receipt and slip, so
    // the shared pair at the end must not be added to them.
    case lCarne:
        p.margensMm = QMarginsF(5, 2, 5, 0);
        p.bandasPorTitulo << Carne();
        return p;
    case lReciboTopo:
        p.margensMm = QMarginsF(4, 5, 3, 5);
        p.bandasPorTitulo << ReciboTopo();
        p.cortePagina = true;
        return p;
    // The delivery layouts add their receipt first and leave the switch by `break`, so the payer's
    // receipt and the compensation slip come after it. The three heights add up to 53.7 + 110.9 +
    // 124.9 = 289.5 mm.
    case lPadraoEntrega:
        p.bandasPorTitulo << Entrega();
        break;
    case lPadraoEntrega2:
        p.bandasPorTitulo << Entrega2();
        break;
    // Both give the same page, with no delivery band. There is no `default`, so a value without a
    // case would also end up with this page.
    case lPadrao:
    case lFatura:
        break;
    }
    // QMarginsF takes left, top, right, bottom. Left and right have to stay in step with W.
    p.margensMm = QMarginsF(4, 5, 3, 5);
    p.softwareHouseNaMargem = true;
    p.bandasPorTitulo << ReciboPagador() << FichaCompensacao();
    return p;
}
