/*
 * Builds the NFC-e receipt and the event receipt as lines of text with printer tags, gathers them
 * in Buffer() and hands them to the POS printer. Each public print operation checks the printer,
 * picks the note, activates the printer, stores the note in FpNFe, clears the buffer and then runs
 * the Gerar steps in paper order. Those steps read FpNFe, and FpEvento for events, without
 * checking them, so they may only run after a print operation has set them. The Bloco and Mensagem
 * methods return lines instead of writing them, which lets the same text go either across the full
 * width or beside the QR code. ImprimirRelatorio uses the same buffer for free text and needs no
 * note.
 */
#include "nfe/transmission/danfe/ZUZuNFeDANFeESCPOS.h"

#include <algorithm>

#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/EventoNFe.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/ZUZuTexto.h"

namespace {

// The width is raised to at least 1, because callers pass halved column counts that can reach
// zero.
QString QuebrarPos(const QString& t, int colunas) { return ZUZuTexto::QuebrarLinhas(t, std::max(1, colunas)); }
QString JustificarPos(const QString& t, int colunas) { return ZUZuTexto::TextoEmColunas(t, colunas); }
// Left-aligned fill: the text cut or completed with blanks on the right to n characters.
QString PadRightPos(const QString& t, int n) { return n <= 0 ? QString() : t.left(n).leftJustified(n, QLatin1Char(' ')); }
// Right-aligned fill: completed with blanks on the left; a longer text keeps its first n.
QString PadLeftPos(const QString& t, int n) { return n <= 0 ? QString() : t.left(n).rightJustified(n, QLatin1Char(' ')); }
// Centred: half the spare width (fraction dropped) before the text, the rest after.
QString CentralizarPos(const QString& t, int n, QChar c)
{
    if (t.size() >= n)
        return t.left(n);
    // With 48 columns and a text of 23 characters, 25 are spare: 12 go before and 13 after, so the
    // result is exactly n wide.
    const int antes = (n - int(t.size())) / 2;
    return QString(antes, c) + t + QString(n - int(t.size()) - antes, c);
}
QString ValorPos(Money v, const QString& mascara = QStringLiteral(",0.00")) { return FormatarNumeroBR(v.toDouble(), mascara); }
// Dates use the pt-BR settings explicitly, so the process locale does not change the receipt.
QString DataHoraPos(TDateTime v) { return DateTimeToStr(v, FormatSettings::ptBR()); }
// The width is a minimum: 7 with n = 3 gives 007, while 1234 keeps its four digits.
QString ZerosPos(int v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }
QString ChavePos(const TNFe& n)
{
    // The ID attribute carries the prefix NFe before the 44 digits of the access key; the QR code
    // address and the printed key need the digits alone. An ID without the prefix passes
    // unchanged.
    QString id = n.infNFe.ID;
    if (id.startsWith(QLatin1String("NFe")))
        id = id.mid(3);
    return id;
}
QString ChaveEmGruposPos(const QString& chave)
{
    // A 44-digit key becomes 11 groups of 4, which is 54 characters with the blanks. A length that
    // is not a multiple of 4 leaves a shorter last group, and an empty key gives an empty text.
    QStringList g;
    for (int i = 0; i < chave.size(); i += 4)
        g << chave.mid(i, 4);
    return g.join(QLatin1Char(' '));
}
QString RegiaoPos(int esquerda, int topo, int largura, int altura)
{
    return QStringLiteral("<mp_esquerda>%1</mp_esquerda><mp_topo>%2</mp_topo><mp_largura>%3</mp_largura>"
                          "<mp_altura>%4</mp_altura></mp_configurar>")
        .arg(esquerda).arg(topo).arg(largura).arg(altura);
}
// Counts line breaks plus one, so an empty text still counts as one line when region heights are
// computed.
int ContarLinhasPos(const QString& t) { return int(t.count(QLatin1Char('\n'))) + 1; }
// Works on a copy because replace changes the string in place. "A;B" prints as two lines.
QString PontoEVirgulaPos(const QString& t) { return QString(t).replace(QLatin1Char(';'), QLatin1Char('\n')); }

}  // namespace

// Returns the modules per side of the QR code expected for a content of n characters, used to
// reserve paper before the printer draws it. Limits are exclusive and the table must stay in
// ascending order, since the first match wins: 19 characters give 21, 20 give 25 and 200 give 49.
// From 600 characters on it throws.
int ModulosQRCodeLateral(int n)
{
    static const std::pair<int, int> faixas[] = {{20, 21},  {38, 25},  {61, 29},  {90, 33},  {122, 37},
                                                 {154, 41}, {178, 45}, {221, 49}, {262, 53}, {311, 57},
                                                 {366, 61}, {419, 65}, {483, 69}, {528, 73}, {600, 77}};
    for (const auto& [limite, modulos] : faixas)
        if (n < limite)
            return modulos;
    throw EKorva(QStringLiteral("QRCode muito grande"));
}

REVAzAZaDANFeESCPOS::REVAzAZaDANFeESCPOS(QObject* AOwner) : REVAzAZaDANFEClass(AOwner) {}

// Any pointer is accepted here, null included; a missing printer is reported only when a print
// operation starts.
void REVAzAZaDANFeESCPOS::SetPosPrinter(TZUZuPosPrinter* p) { FPosPrinter = p; }

void REVAzAZaDANFeESCPOS::ChecarPosPrinter() const
{
    if (!FPosPrinter)
        throw EKorva(QStringLiteral("Componente PosPrinter não associado"));
}

// A note passed by the caller wins. Without one, only the first note of the linked component is
// used, even if more are loaded. The result is a reference whose address goes into FpNFe, so the
// note must stay alive and in place until printing ends.
const TNFe& REVAzAZaDANFeESCPOS::NotaDoComponente(const TNFe* NFE) const
{
    if (NFE)
        return *NFE;
    if (!ZUZuNFe())
        throw ZEDArEZoRadavuvir(QStringLiteral("Componente ZUZuNFe não atribuído"));
    if (ZUZuNFe()->NotasFiscais().Count() == 0)
        throw ZEDArEZoRadavuvir(QStringLiteral("XML da NFe não informado, obrigatório para o modelo ESCPOS"));
    return ZUZuNFe()->NotasFiscais().Items(0).NFe;
}

// Reads the printer without a null check, so ChecarPosPrinter must have passed before any step
// that measures columns.
int REVAzAZaDANFeESCPOS::Cols() const { return FPosPrinter->ColunasFonteCondensada; }

void REVAzAZaDANFeESCPOS::ImprimirDANFE(const TNFe* NFE)
{
    ChecarPosPrinter();
    const TNFe& nfe = NotaDoComponente(NFE);
    FPosPrinter->Ativar();
    ImprimirCompleto(nfe, false);
}

void REVAzAZaDANFeESCPOS::ImprimirDANFEResumido(const TNFe* NFE)
{
    // The public setting is switched off only for this print. The checks sit inside the try so
    // that a missing printer, a missing note or a failure while building the receipt still puts
    // the caller's value back before the exception goes on.
    const bool itens = ImprimirItens;
    ImprimirItens = false;
    try {
        ChecarPosPrinter();
        const TNFe& nfe = NotaDoComponente(NFE);
        FPosPrinter->Ativar();
        ImprimirCompleto(nfe, true);
    } catch (...) {
        ImprimirItens = itens;
        throw;
    }
    ImprimirItens = itens;
}

void REVAzAZaDANFeESCPOS::ImprimirCompleto(const TNFe& nfe, bool resumido)
{
    // FpNFe must be set before the first Gerar step, and the buffer emptied so that lines left by
    // a print that failed halfway do not come out on this receipt.
    FpNFe = &nfe;
    Buffer().clear();
    GerarCabecalho();
    GerarTitulo();
    // Either the short form or the setting is enough to drop the item list; the totals still show
    // the item count.
    if (!resumido && ImprimirItens)
        GerarItens();
    GerarTotais();
    GerarPagamentos();
    GerarConsulta();
    GerarQRCodeELaterais(resumido);
    GerarInfComplementares();
    GerarTributos();
    GerarRodape();
    Imprimir();
}

void REVAzAZaDANFeESCPOS::Imprimir()
{
    // The text argument is empty because the receipt is already in the buffer. NumCopias sets the
    // number of copies for both the note and the event receipt.
    FPosPrinter->Imprimir(QString(), false, true, true, NumCopias);
}

// ==== Issuer and title

void REVAzAZaDANFeESCPOS::GerarCabecalho()
{
    const TNFe& n = *FpNFe;
    const auto& e = n.Emit;
    const auto& end = e.EnderEmit;
    const bool fantasia = !e.xFant.isEmpty() && ImprimeNomeFantasia;
    // The issuer beside the logo needs page mode, so a printer that lists the mp tag as
    // unsupported falls through to the centred layout even when the setting is on.
    if (ImprimeLogoLateral && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"))) {
        const int meia = Cols() / 2;
        QString texto = QStringLiteral("<c>");
        if (fantasia)
            texto += QuebrarPos(QStringLiteral("<n>") + e.xFant + QStringLiteral(" </n>"), meia) + QLatin1Char('\n');
        texto += QuebrarPos(QStringLiteral("<n>") + e.xNome + QStringLiteral("</n>") + QStringLiteral(" CNPJ:")
                             + ZUZuTexto::FormatarCNPJ(e.CNPJCPF) + QStringLiteral(" IE:") + e.IE,
                         meia)
                 + QLatin1Char('\n');
        // Optional parts bring their own trailing blank, so an empty complement or district leaves
        // no gap in the narrow column.
        QString endereco = end.xLgr + QStringLiteral(", ") + end.nro + QLatin1Char(' ');
        if (!end.xCpl.isEmpty())
            endereco += end.xCpl + QLatin1Char(' ');
        if (!end.xBairro.isEmpty())
            endereco += end.xBairro + QLatin1Char(' ');
        endereco += end.xMun + QLatin1Char('-') + end.UF + QLatin1Char(' ');
        if (!end.fone.isEmpty())
            endereco += QStringLiteral("<n>") + FormatarFoneDANFE(end.fone) + QStringLiteral("</n>");
        texto += QuebrarPos(endereco, meia);
        // Both regions share one height, large enough for the wrapped text and never below 250.
        // With a line spacing of 30, 7 lines need 224 and get 250, while 12 lines get 384. A
        // smaller height could cut off the end of the address.
        const int altura = std::max(250, ContarLinhasPos(texto) * (FPosPrinter->EspacoEntreLinhas + 2));
        Buffer() << QStringLiteral("</zera><mp>") + RegiaoPos(0, 0, 260, altura) + QStringLiteral("</logo>");
        Buffer() << RegiaoPos(260, 0, 325, altura) + texto + QStringLiteral("</mp>");
        return;
    }
    Buffer() << QStringLiteral("</zera></ce></logo>");
    if (fantasia)
        Buffer() << QStringLiteral("</ce><c><n>") + e.xFant + QStringLiteral("</n>");
    Buffer() << QStringLiteral("</ce><c>CNPJ: ") + ZUZuTexto::FormatarCNPJ(e.CNPJCPF) + QStringLiteral(" <n>") + e.xNome
                    + QStringLiteral("</n>");
    Buffer() << QStringLiteral("<c>")
                    + QuebrarPos(end.xLgr + QStringLiteral(", ") + end.nro + QStringLiteral("  ") + end.xCpl
                                  + QStringLiteral("  ") + end.xBairro + QLatin1Char(' ') + end.xMun + QLatin1Char('-')
                                  + end.UF,
                              Cols());
    if (end.fone.isEmpty())
        Buffer() << QStringLiteral("</ce></fn><c>I.E.: ") + e.IE;
    else
        Buffer() << QStringLiteral("</ce></fn><c>Fone: <n>") + FormatarFoneDANFE(end.fone) + QStringLiteral("</n> I.E.: ")
                        + e.IE;
}

void REVAzAZaDANFeESCPOS::GerarTitulo()
{
    Buffer() << QStringLiteral("</ce><c><n>")
                    + QuebrarPos(QStringLiteral("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"), Cols())
                    + QStringLiteral("</n>");
    Buffer() << MensagemFiscal(QLatin1Char('='));
}

// Returns the test-environment and contingency warnings, both, one or none. The argument does two
// jobs: a real character fills the sides of the pending line and selects the full-width form,
// while a null QChar selects the narrow form used beside the QR code. A blank is not null, so
// passing ' ' still gives the full-width form.
QStringList REVAzAZaDANFeESCPOS::MensagemFiscal(QChar c) const
{
    const TNFe& n = *FpNFe;
    QStringList r;
    if (n.Ide.tpAmb == taHomologacao)
        r << QStringLiteral("</ce><c><n>")
                 + QuebrarPos(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
                           c.isNull() ? Cols() / 2 : Cols())
                 + QStringLiteral("</n>");
    // The contingency warning depends on the protocol as well as on the emission type: once a
    // protocol is recorded, a note issued in contingency prints without it.
    if (n.Ide.tpEmis != teNormal && n.procNFe.nProt.trimmed().isEmpty()) {
        if (!c.isNull()) {
            r << QStringLiteral("</ce></fn><e><n>")
                     + QuebrarPos(QStringLiteral("EMITIDA EM CONTINGÊNCIA"), FPosPrinter->ColunasFonteExpandida)
                     + QStringLiteral("</n></e>");
            r << QStringLiteral("<c><n>") + CentralizarPos(QStringLiteral("Pendente de autorização"), Cols(), c)
                     + QStringLiteral("</n>");
        } else {
            r << QStringLiteral("</ce></fn><n>")
                     + QuebrarPos(QStringLiteral("EMITIDA EM CONTINGÊNCIA"), FPosPrinter->ColunasFonteNormal / 2)
                     + QStringLiteral("</n>");
            r << QStringLiteral("</ce><c><n>Pendente de autorização</n>");
        }
    }
    return r;
}

// ==== Items, totals and payments

void REVAzAZaDANFeESCPOS::GerarItens()
{
    const int cols = Cols();
    Buffer() << QStringLiteral("</ae><c>") + JustificarPos(QStringLiteral("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total"), cols);
    for (int i = 0; i < FpNFe->Det.Count(); ++i) {
        const auto& det = FpNFe->Det.Items(i);
        const auto& p = det.Prod;
        // Notes whose items have no positive number are numbered by position, starting at 001.
        const QString numero = ZerosPos(p.nItem > 0 ? p.nItem : i + 1, 3);
        const QString codigo = ManterCodigo(p.cEAN, p.cProd);
        const QString descricao = p.xProd.trimmed();
        const QString quantidade = FormatQuantidade(p.qCom.toDouble(), false);
        const QString unidade = p.uCom.trimmed();
        const QString unitario = FormatValorUnitario(p.vUnCom);
        const QString total = ValorPos(p.vProd);
        if (ImprimeEmUmaLinha) {
            // The marker holds the place of the description until the width of everything else is
            // known. With 48 columns, "001 789 ######### 3 UN X 5,00 15,00" has 35 characters, so
            // the description is cut or filled to 48 - 35 + 9 = 22 and the line ends at exactly
            // 48. When the other fields leave no room the width is zero or less and the
            // description disappears.
            const QString marca = QStringLiteral("#########");
            QString linha = numero + QLatin1Char(' ') + codigo + QLatin1Char(' ') + marca + QLatin1Char(' ') + quantidade
                            + QLatin1Char(' ') + unidade + QStringLiteral(" X ") + unitario + QLatin1Char(' ') + total;
            const QString desc = PadRightPos(descricao, cols - int(linha.size()) + 9);
            linha.replace(marca, desc);
            Buffer() << QStringLiteral("</ae><c>") + linha;
        } else {
            Buffer() << QStringLiteral("</ae><c>") + numero + QLatin1Char(' ') + codigo + QLatin1Char(' ') + descricao;
            // The fixed fields take 15 + 1 + 6 + 3 + 13 = 38 characters, which keeps prices
            // aligned between items. A longer quantity, unit or price loses its end, but the total
            // after the bar is not cut here.
            Buffer() << QStringLiteral("</ae><c>")
                            + JustificarPos(PadRightPos(quantidade, 15) + QLatin1Char(' ') + PadRightPos(unidade, 6)
                                             + QStringLiteral(" X ") + PadRightPos(unitario, 13) + QLatin1Char('|') + total,
                                         cols);
        }
        if (ImprimeDescAcrescItem) {
            // The net value is recomputed from quantity and unit price, not taken from vProd. For
            // 2 x 10,00 with 1,50 off and 0,50 of freight, it is 20,00 + 0,50 - 1,50 = 19,00.
            const Money acrescimo = p.vFrete + p.vSeg + p.vOutro;
            const Money liquido = Money::fromDouble(p.qCom.toDouble() * p.vUnCom) + acrescimo - p.vDesc;
            if (p.vDesc > Money()) {
                QString t = QStringLiteral("desconto ") + PadLeftPos(ValorPos(p.vDesc, QStringLiteral("-,0.00")), 15);
                // The net value is printed once, on the last adjustment line: here if there is
                // only a discount, otherwise on the surcharge line below.
                if (!(acrescimo > Money()))
                    t += QLatin1Char('|') + ValorPos(liquido);
                Buffer() << QStringLiteral("</ae><c>") + JustificarPos(t, cols);
            }
            if (acrescimo > Money())
                Buffer() << QStringLiteral("</ae><c>")
                                + JustificarPos(QStringLiteral("acréscimo ") + PadLeftPos(ValorPos(acrescimo, QStringLiteral("+,0.00")), 15)
                                                 + QLatin1Char('|') + ValorPos(liquido),
                                             cols);
        }
        if (!det.infAdProd.isEmpty())
            Buffer() << QStringLiteral("<c>") + PontoEVirgulaPos(det.infAdProd);
    }
}

void REVAzAZaDANFeESCPOS::GerarTotais()
{
    const auto& t = FpNFe->Total.ICMSTot;
    const int cols = Cols();
    auto linha = [&](const QString& s) { Buffer() << QStringLiteral("<c>") + JustificarPos(s, cols); };
    linha(QStringLiteral("Qtde. Total de Itens|") + ZerosPos(FpNFe->Det.Count(), 3));
    // Goods and services are added because a note may carry both, and the service value is held in
    // a separate total.
    linha(QStringLiteral("Valor Total R$|") + ValorPos(t.vProd + FpNFe->Total.ISSQNtot.vServ));
    if (t.vDesc > Money())
        linha(QStringLiteral("Descontos|") + ValorPos(t.vDesc, QStringLiteral("-,0.00")));
    if (t.vOutro + t.vSeg > Money())
        linha(QStringLiteral("Acréscimos|") + ValorPos(t.vOutro + t.vSeg, QStringLiteral("+,0.00")));
    if (t.vFrete > Money())
        linha(QStringLiteral("Frete|") + ValorPos(t.vFrete, QStringLiteral("+,0.00")));
    // The amount to pay appears only when a discount or addition makes it worth showing apart from
    // the total. It is read from vNF rather than computed from the lines above, and laid out in
    // half the columns because the e tag prints wide characters.
    if (t.vDesc > Money() || t.vOutro > Money() || t.vFrete > Money() || t.vSeg > Money())
        Buffer() << QStringLiteral("</ae><e>") + JustificarPos(QStringLiteral("Valor a Pagar R$|") + ValorPos(t.vNF), cols / 2)
                        + QStringLiteral("</e>");
}

void REVAzAZaDANFeESCPOS::GerarPagamentos()
{
    const int cols = Cols();
    Buffer() << QStringLiteral("<c>") + JustificarPos(QStringLiteral("FORMA DE PAGAMENTO | VALOR PAGO R$"), cols);
    for (int i = 0; i < FpNFe->pag.Count(); ++i) {
        const auto& p = FpNFe->pag.Items(i);
        Buffer() << QStringLiteral("<c>")
                        + JustificarPos(EnumeradoToStr(p.tPag, Codigos::FormaPagamentoDescricao) + QLatin1Char('|') + ValorPos(p.vPag), cols);
    }
    // The change recorded in the note takes precedence over the vTroco setting. If neither is
    // above zero, no change line is printed.
    const Money troco = FpNFe->pag.vTroco > Money() ? FpNFe->pag.vTroco : vTroco;
    if (troco > Money())
        Buffer() << QStringLiteral("<c>") + JustificarPos(QStringLiteral("Troco R$|") + ValorPos(troco), cols);
}

void REVAzAZaDANFeESCPOS::GerarConsulta()
{
    Buffer() << QStringLiteral("</ce><c><n>Consulte pela Chave de Acesso em</n>");
    // The address stored in the note is preferred, and the component is asked only when it is
    // empty. With no component linked, the address stays empty and the receipt still goes on to
    // the key.
    QString url = FpNFe->infNFeSupl.urlChave;
    if (url.isEmpty() && ZUZuNFe())
        url = ZUZuNFe()->GetURLConsultaNFCe(FpNFe->Ide.cUF, FpNFe->Ide.tpAmb, FpNFe->infNFe.Versao());
    // The printer would cut a line wider than the paper anywhere; the address is broken where
    // an address may be.
    Buffer() << QStringLiteral("</ce><c>") + ZUZuTexto::QuebrarEndereco(url, Cols());
    Buffer() << QStringLiteral("</ce><c>") + ChaveEmGruposPos(ChavePos(*FpNFe));
}

// ==== QR code, consumer and identification

QString REVAzAZaDANFeESCPOS::ConteudoQRCode() const
{
    const TNFe& n = *FpNFe;
    // Blanks are trimmed only for the test; the stored text is returned exactly as it is, since it
    // was fixed when the note was issued. Otherwise the address is built from the note by the
    // component, and with no component the result is empty.
    if (!n.infNFeSupl.qrCode.trimmed().isEmpty())
        return n.infNFeSupl.qrCode;
    if (!ZUZuNFe())
        return QString();
    // A foreign document takes precedence over CNPJ/CPF, the same order used in BlocoConsumidor.
    const QString dest = !n.Dest.idEstrangeiro.isEmpty() ? n.Dest.idEstrangeiro : n.Dest.CNPJCPF;
    return ZUZuNFe()->GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, ChavePos(n), dest, n.Ide.dEmi, n.Total.ICMSTot.vNF,
                                   n.Total.ICMSTot.vICMS, n.signature.DigestValue, n.infNFe.Versao(), n.Ide.FusoEmi);
}

// Prints consumer, identification and warnings either beside the QR code in page mode or stacked
// above it. The side layout needs its setting, more than 47 columns and support for the mp tag.
// The argument is not used, so the full and short receipts get the same block.
void REVAzAZaDANFeESCPOS::GerarQRCodeELaterais(bool)
{
    const int cols = Cols();
    if (QRCodeLateral && FPosPrinter->Colunas() > 47 && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"))) {
        const QString conteudo = ConteudoQRCode();
        // The size is worked out before drawing because it fixes both the height and the left
        // margin. A content of 200 characters has 49 modules, so (49 + 8) * 8 = 456.
        const int tamanho = (ModulosQRCodeLateral(int(conteudo.size())) + 8) * 8;
        Buffer() << QStringLiteral(" ");
        QStringList lateral{QString()};
        lateral << BlocoConsumidor(cols / 2) << BlocoIdentificacao(cols / 2, true) << MensagemFiscal(QChar());
        // Joined and split again because a block entry may hold several wrapped lines; counting
        // entries would make the region too short.
        const QStringList linhas = lateral.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
        const int altura = std::max(tamanho, int(linhas.size()) * (FPosPrinter->EspacoEntreLinhas + 2));
        // For a size of 456, L is 270 - 228 = 42 and g is 21, so the QR region runs from 21 to
        // 270, where the text begins. A size of 552 would give -6, which is raised to 0 to keep
        // the region on the paper.
        int L = 270 - tamanho / 2;
        if (L <= 0)
            L = 0;
        const int g = L / 2;
        // GerarBlocoQRCode writes straight to the buffer, but here its tags must sit inside the
        // region entry. The lines so far are copied aside, the block is built in the emptied
        // buffer and joined into one text, and the copy is put back.
        const QStringList antes = Buffer();
        Buffer().clear();
        GerarBlocoQRCode(false);
        const QString qr = Buffer().join(QString());
        Buffer() = antes;
        Buffer() << QStringLiteral("<mp>") + RegiaoPos(g, 0, 270 - g, altura) + qr;
        Buffer() << RegiaoPos(270, 0, 325, altura) + linhas.join(QLatin1Char('\n')) + QStringLiteral("</mp>");
        return;
    }
    Buffer() << BlocoConsumidor(cols) << BlocoIdentificacao(cols, false);
    if (!FpNFe->InfAdic.infAdFisco.trimmed().isEmpty())
        Buffer() << QStringLiteral("<c>") + PontoEVirgulaPos(FpNFe->InfAdic.infAdFisco);
    Buffer() << MensagemFiscal(QLatin1Char(' '));
    GerarBlocoQRCode(false);
}

// With comProtocolo, as on the event receipt, the code gets a heading and the authorization
// protocol below it. The note receipt passes false because BlocoIdentificacao already prints the
// protocol.
void REVAzAZaDANFeESCPOS::GerarBlocoQRCode(bool comProtocolo)
{
    if (comProtocolo) {
        Buffer() << QStringLiteral("</fn></linha_simples>");
        Buffer() << QStringLiteral("</ce>Consulta via leitor de QR Code");
    }
    // The configured module width is capped at 4: a setting of 6 prints as 4, and 3 stays 3.
    Buffer() << QStringLiteral("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>")
                    + QString::number(std::min(FPosPrinter->ConfigQRCode.LarguraModulo, 4))
                    + QStringLiteral("</qrcode_largura><qrcode>") + ConteudoQRCode() + QStringLiteral("</qrcode>");
    if (comProtocolo) {
        Buffer() << QStringLiteral("<c>Protocolo de Autorização");
        QString p = QStringLiteral("<c>") + FpNFe->procNFe.nProt.trimmed();
        if (!FpNFe->procNFe.dhRecbto.isEmpty())
            p += QLatin1Char(' ') + DataHoraPos(FpNFe->procNFe.dhRecbto);
        Buffer() << p + QStringLiteral("</fn>");
        Buffer() << QStringLiteral("</linha_simples>");
    }
}

QStringList REVAzAZaDANFeESCPOS::BlocoConsumidor(int largura) const
{
    const auto& d = FpNFe->Dest;
    QStringList r;
    if (d.idEstrangeiro.isEmpty() && d.CNPJCPF.isEmpty()) {
        r << QStringLiteral("<c>CONSUMIDOR NÃO IDENTIFICADO");
        return r;
    }
    QString id;
    if (!d.idEstrangeiro.isEmpty())
        id = QStringLiteral("CONSUMIDOR - Id. Estrangeiro ") + d.idEstrangeiro;
    else if (d.CNPJCPF.trimmed().size() < 12)
        id = QStringLiteral("CONSUMIDOR - CPF ") + ZUZuTexto::FormatarCPF(d.CNPJCPF);
    else
        id = QStringLiteral("CONSUMIDOR - CNPJ ") + ZUZuTexto::FormatarCNPJ(d.CNPJCPF);
    r << QStringLiteral("</ce><c><n>") + QuebrarPos(id, largura) + QStringLiteral("</n> ");
    r << QuebrarPos(d.xNome.trimmed(), largura);
    const auto& e = d.EnderDest;
    // The house number is added only when there is a street. If every part is empty, only blanks
    // remain, the trim removes them and no address line is printed.
    QString end = e.xLgr.trimmed() + QLatin1Char(' ');
    if (!e.xLgr.trimmed().isEmpty())
        end += e.nro;
    end += QLatin1Char(' ') + e.xCpl + QLatin1Char(' ') + e.xBairro + QLatin1Char(' ') + e.xMun + QLatin1Char(' ') + e.UF;
    end = end.trimmed();
    if (!end.isEmpty())
        r << QStringLiteral("<c>") + QuebrarPos(end, largura);
    return r;
}

QStringList REVAzAZaDANFeESCPOS::BlocoIdentificacao(int largura, bool lateral) const
{
    const TNFe& n = *FpNFe;
    const QChar sep = lateral ? QLatin1Char('\n') : QLatin1Char(' ');
    // The bar marks where a field may break: a line break beside the QR code, a blank across the
    // full width. A bar inside a value would be replaced as well.
    auto campos = [&](QString t) { return t.replace(QLatin1Char('|'), sep); };
    const bool semProtocolo = n.procNFe.nProt.trimmed().isEmpty();
    QString t = QStringLiteral("</ce><c><n>") + QStringLiteral("NFC-e nº ") + ZerosPos(n.Ide.nNF, 9) + QStringLiteral(" Série ")
                + ZerosPos(n.Ide.serie, 3) + QLatin1Char('|') + DataHoraPos(NFeW::MomentoDoDocumento(n, n.Ide.dEmi, n.Ide.FusoEmi))
                + QStringLiteral("</n>");
    // The company copy is named only while the note has no protocol; an authorized note with
    // ViaConsumidor off carries no copy label.
    if (ViaConsumidor)
        t += QStringLiteral("|Via Consumidor");
    else if (semProtocolo)
        t += QStringLiteral("|Via Empresa");
    QStringList r;
    r << QuebrarPos(campos(t), largura);
    // The protocol lines are left out only for an offline note still waiting for authorization.
    // Any other note prints the label, even with an empty protocol.
    if (!(n.Ide.tpEmis == teOffLine && semProtocolo)) {
        r << campos(QStringLiteral("<c><n>Protocolo de Autorização:</n>|") + n.procNFe.nProt);
        if (!n.procNFe.dhRecbto.isEmpty())
            r << campos(QStringLiteral("<c><n>Data de Autorização</n>|") + DataHoraPos(n.procNFe.dhRecbto));
    }
    r << QStringLiteral("</fn>");
    return r;
}

// ==== Closing lines

void REVAzAZaDANFeESCPOS::GerarInfComplementares()
{
    if (!FpNFe->InfAdic.infCpl.trimmed().isEmpty())
        Buffer() << QStringLiteral("<c>") + PontoEVirgulaPos(FpNFe->InfAdic.infCpl);
}

void REVAzAZaDANFeESCPOS::GerarTributos()
{
    if (!ImprimirTributos)
        return;
    // The split amounts come from the printer settings, not from the note. If they add up to zero,
    // or the split is off, the note's own vTotTrib is printed instead, and nothing at all when
    // that is zero too. With 3,00 federal, 2,00 state and no municipal tax, the split line shows a
    // total of 5,00.
    const Money soma = vTribFed + vTribEst + vTribMun;
    if (TributosSeparadamente && soma > Money())
        Buffer() << QStringLiteral("<c>")
                        + QuebrarPos(QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 "
                                                 "Estadual R$ %3 Municipal R$ %4")
                                      .arg(ValorPos(soma), ValorPos(vTribFed), ValorPos(vTribEst), ValorPos(vTribMun)),
                                  Cols());
    else if (FpNFe->Total.ICMSTot.vTotTrib > Money())
        Buffer() << QStringLiteral("<c>")
                        + QuebrarPos(QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
                                      .arg(ValorPos(FpNFe->Total.ICMSTot.vTotTrib)),
                                  Cols());
}

void REVAzAZaDANFeESCPOS::GerarRodape()
{
    if (!Sistema.isEmpty())
        Buffer() << QStringLiteral("</ce><c>") + Sistema;
    if (!Site.isEmpty())
        Buffer() << QStringLiteral("</ce><c>") + Site;
    // The cut or the paper feed must be the last entry, or later lines would land after the cut.
    Buffer() << (FPosPrinter->CortaPapel ? QStringLiteral("</corte_total>") : QStringLiteral("</pular_linhas>"));
}

// ==== Event receipt

void REVAzAZaDANFeESCPOS::ImprimirEVENTO(const TNFe* NFE) { ImprimirDANFECancelado(NFE); }

void REVAzAZaDANFeESCPOS::ImprimirDANFECancelado(const TNFe* NFE)
{
    ChecarPosPrinter();
    const TNFe& nfe = NotaDoComponente(NFE);
    // Events loaded in the component win; the separately supplied FEventoAvulso serves when there
    // is no component or its list is empty. This is settled before the printer is activated, so a
    // missing event stops the operation without touching the device.
    const TEventoNFe* evento = ZUZuNFe() && ZUZuNFe()->EventoNFe().Evento.Count() > 0 ? &ZUZuNFe()->EventoNFe() : FEventoAvulso;
    if (!evento || evento->Evento.Count() == 0)
        throw ZEDArEZoRadavuvir(QStringLiteral("Arquivo de Evento não informado!"));
    FPosPrinter->Ativar();
    FpNFe = &nfe;
    FpEvento = evento;
    Buffer().clear();
    GerarCabecalho();
    GerarDadosEvento();
    Buffer() << BlocoConsumidor(Cols());
    GerarJustificativa();
    GerarBlocoQRCode(true);
    GerarRodape();
    Imprimir();
}

void REVAzAZaDANFeESCPOS::GerarDadosEvento()
{
    const TNFe& n = *FpNFe;
    Buffer() << QStringLiteral("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
    Buffer() << QStringLiteral("Número: ") + ZerosPos(n.Ide.nNF, 9) + QStringLiteral(" Série: ") + ZerosPos(n.Ide.serie, 3);
    Buffer() << QStringLiteral("Emissão: ") + DataHoraPos(NFeW::MomentoDoDocumento(n, n.Ide.dEmi, n.Ide.FusoEmi))
                    + QStringLiteral("</n>");
    if (n.Total.ICMSTot.vNF > Money())
        Buffer() << QStringLiteral("Valor Documento: R$ ") + ValorPos(n.Total.ICMSTot.vNF) + QStringLiteral("</n>");
    Buffer() << QString();
    Buffer() << QStringLiteral("<c>CHAVE ACESSO");
    Buffer() << ChaveEmGruposPos(ChavePos(n));
    Buffer() << QStringLiteral("</linha_simples>");
    Buffer() << QStringLiteral("</fn><n>EVENTO</n>");
    // Only the first event is printed, even if the list holds more. The caller has already checked
    // that the list is not empty.
    const auto& ev = FpEvento->Evento.Items(0);
    const TInfEvento& inf = ev.InfEvento;
    const TRetInfEvento& ret = ev.RetInfEvento;
    auto campo = [&](const QString& rotulo, const QString& valor) {
        // Labels are filled to 11 characters so the values line up: "Protocolo:" has 10 and gets
        // one blank, "Evento:" has 7 and gets four. A label longer than 11 would be cut.
        Buffer() << QStringLiteral("</fn></ae>") + PadRightPos(rotulo, 11) + valor;
    };
    campo(QStringLiteral("Evento:"), inf.TipoEvento());
    campo(QStringLiteral("Descrição:"), inf.DescEvento());
    campo(QStringLiteral("Orgão:"), QString::number(inf.cOrgao()));
    campo(QStringLiteral("Ambiente:"),
          ret.tpAmb == taHomologacao ? QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL") : QStringLiteral("PRODUCAO"));
    campo(QStringLiteral("Emissão:"), DataHoraPos(inf.MomentoDoEvento()));
    campo(QStringLiteral("Sequencia:"), QString::number(inf.nSeqEvento));
    campo(QStringLiteral("Versão:"), inf.versaoEvento);
    campo(QStringLiteral("Status:"), ret.xMotivo);
    campo(QStringLiteral("Protocolo:"), ret.nProt);
    campo(QStringLiteral("Registro:"), DataHoraPos(ret.dhRegEvento));
    Buffer() << QStringLiteral("</linha_simples>");
}

void REVAzAZaDANFeESCPOS::GerarJustificativa()
{
    const TInfEvento& inf = FpEvento->Evento.Items(0).InfEvento;
    // A cancellation carries a justification and a correction letter carries a correction text.
    // The justification wins if both are filled, and an event with neither prints no section.
    if (!inf.detEvento.xJust.isEmpty()) {
        Buffer() << QStringLiteral("</linha_simples>") << QStringLiteral("</fn></ce><n>JUSTIFICATIVA</n>")
                 << QStringLiteral("</fn></ae>") + inf.detEvento.xJust;
    } else if (!inf.detEvento.xCorrecao.isEmpty()) {
        Buffer() << QStringLiteral("</linha_simples>") << QStringLiteral("</fn></ce><n>CORREÇÃO</n>")
                 << QStringLiteral("</fn></ae>") + inf.detEvento.xCorrecao;
    }
}

// Prints the caller's lines as they are, without wrapping them to the paper. Copies and cutting
// follow the arguments, not NumCopias or the printer's CortaPapel, and the cut is partial where
// the receipts use a total one.
void REVAzAZaDANFeESCPOS::ImprimirRelatorio(const QStringList& ATexto, int AVias, bool ACortaPapel, bool ALogo)
{
    ChecarPosPrinter();
    FPosPrinter->Ativar();
    Buffer().clear();
    Buffer() << QStringLiteral("</zera>");
    if (ALogo)
        Buffer() << QStringLiteral("</ce></logo>");
    Buffer() << QStringLiteral("</ae>");
    Buffer() << ATexto;
    Buffer() << (ACortaPapel ? QStringLiteral("</corte_parcial>") : QStringLiteral("</pular_linhas>"));
    FPosPrinter->Imprimir(QString(), true, true, true, AVias);
}
