/*
 * Turns lines of tagged text into printer bytes and sends them to a port, or hands the lines
 * untouched to a destination object. Imprimir chooses between the given text and the buffer, and
 * Traduzir feeds the physical lines one by one to a single Tradutor. That object keeps the font,
 * QR and page-mode settings from the first line to the last, so a tag on one line still acts on
 * the lines after it. Commands and text go into one byte array in the order they are met, which is
 * why pending text is flushed before a tag is carried out.
 */
#include "platform/ZUZuPosPrinter.h"

#include <QRegularExpression>

#include "platform/Cp1252.h"
#include "platform/Exceptions.h"
#include "platform/PortaDispositivo.h"

namespace {

const char ESC = 0x1B;
const char GS = 0x1D;
const char FS = 0x1C;

// Tags that enclose a content up to their closing form.
const QStringList kTagsComConteudo = {
    QStringLiteral("code128c"), QStringLiteral("code128"), QStringLiteral("qrcode_tipo"),
    QStringLiteral("qrcode_largura"), QStringLiteral("qrcode_error"), QStringLiteral("qrcode"),
    QStringLiteral("mp_esquerda"), QStringLiteral("mp_topo"), QStringLiteral("mp_altura"),
    QStringLiteral("mp_largura"), QStringLiteral("mp_espaco")};

// Tags that stand alone, as they are written.
const QStringList kTagsSimples = {
    QStringLiteral("</zera>"), QStringLiteral("</ce>"), QStringLiteral("</ae>"), QStringLiteral("</ad>"),
    QStringLiteral("</logo>"), QStringLiteral("<n>"), QStringLiteral("</n>"), QStringLiteral("<c>"),
    QStringLiteral("</c>"), QStringLiteral("<e>"), QStringLiteral("</e>"), QStringLiteral("</fn>"),
    QStringLiteral("</linha_simples>"), QStringLiteral("</corte_total>"), QStringLiteral("</corte_parcial>"),
    QStringLiteral("</pular_linhas>"), QStringLiteral("<mp>"), QStringLiteral("</mp>"),
    QStringLiteral("</mp_configurar>")};

// Takes ints so that character constants and computed values can stand in one list; each is cut to
// its low byte. Zeros are appended like other values, so {ESC, 'a', 0} gives three bytes.
QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int c : v)
        b.append(char(c));
    return b;
}

// The state of the fonts while one text is translated.
struct Estado {
    bool condensado = false;
    bool expandido = false;
    bool negrito = false;
    // These defaults hold only until the constructor of Tradutor copies the printer's QR
    // configuration over them.
    int qrTipo = 2, qrLargura = 4, qrErro = 0;
    // The page-mode region being configured, in dots.
    int mpEsquerda = 0, mpTopo = 0, mpAltura = 0, mpLargura = 0, mpEspaco = 0;
};

// One object serves one translation. It keeps a reference to the printer, which must outlive it,
// and reads column counts and bar code settings from there when a tag needs them.
class Tradutor {
public:
    Tradutor(const TZUZuPosPrinter& p, bool decodificar, bool codificar) : p_(p), decodificar_(decodificar), codificar_(codificar)
    {
        e_.qrTipo = p.ConfigQRCode.Tipo;
        e_.qrLargura = p.ConfigQRCode.LarguraModulo;
        e_.qrErro = p.ConfigQRCode.ErrorLevel;
    }

    // Scans the line once, gathering plain characters in `pendente`. A line feed is added only if
    // something was printed or the line was empty: "<n>" alone sends its command without moving
    // the paper, while "" gives one feed.
    void Linha(const QString& linha)
    {
        bool texto = linha.isEmpty();
        int i = 0;
        QString pendente;
        // Marks the line as printed only when there was text to send, so that a run of setting
        // tags does not count as text.
        auto descarrega = [&] {
            if (!pendente.isEmpty()) {
                out_ += Codifica(pendente);
                pendente.clear();
                texto = true;
            }
        };
        while (i < linha.size()) {
            if (decodificar_ && linha.at(i) == QLatin1Char('<')) {
                // An unknown tag gives up just its "<" to the text and the scan resumes at the
                // next character. In "<x <n>" the first try yields the unknown tag "<x <n>", and
                // the "<n>" inside is still found three characters later.
                const int fim = int(linha.indexOf(QLatin1Char('>'), i));
                if (fim > i) {
                    const QString tag = linha.mid(i, fim - i + 1);
                    const QString nome = tag.mid(1, tag.size() - 2);
                    if (kTagsComConteudo.contains(nome)) {
                        const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
                        // The closing form is looked for in this line only; without one the rest
                        // of the line is the content. The content is skipped as a whole, so tags
                        // inside it are not interpreted.
                        const int f = int(linha.indexOf(fecha, fim + 1));
                        const QString conteudo = f < 0 ? linha.mid(fim + 1) : linha.mid(fim + 1, f - fim - 1);
                        descarrega();
                        if (Conteudo(nome, conteudo))
                            texto = true;
                        i = f < 0 ? int(linha.size()) : f + int(fecha.size());
                        continue;
                    }
                    if (kTagsSimples.contains(tag)) {
                        descarrega();
                        if (tag == QLatin1String("</mp>")) {
                            // The region's last line ends before the page prints; the page
                            // itself leaves the paper at a fresh line.
                            if (Escpos()) {
                                if (texto)
                                    out_ += '\n';
                                // In ESC/POS page mode a form feed prints the collected page and
                                // returns to standard mode. Clearing `texto` afterwards stops the
                                // end of the line from adding another feed, unless more text
                                // follows the tag.
                                out_ += '\x0C';
                                texto = false;
                            }
                            i = fim + 1;
                            continue;
                        }
                        if (Simples(tag))
                            texto = true;
                        i = fim + 1;
                        continue;
                    }
                }
            }
            pendente += linha.at(i);
            ++i;
        }
        descarrega();
        if (texto)
            out_ += '\n';
    }

    QByteArray Resultado() const { return out_; }

private:
    // Both ESC models share the same commands; only ppTexto is told apart.
    bool Escpos() const { return p_.Modelo() != ppTexto; }

    QByteArray Codifica(const QString& t) const { return codificar_ ? QStringToCp1252(t) : t.toUtf8(); }

    // ESC ! sets a whole mode byte and thereby also clears bold and double width, so GS ! and ESC
    // E have to follow it to put those back. Sending the three together keeps the printer in step
    // with `e_` whichever flag changed.
    void Fonte()
    {
        if (!Escpos())
            return;
        out_ += Bytes({ESC, '!', e_.condensado ? 1 : 0});
        // The high half of this byte is the extra width and the low half the extra height: 0x10
        // doubles the width and leaves the height alone.
        out_ += Bytes({GS, '!', e_.expandido ? 0x10 : 0});
        out_ += Bytes({ESC, 'E', e_.negrito ? 1 : 0});
    }

    int Colunas() const
    {
        if (e_.expandido)
            return p_.ColunasFonteExpandida;
        return e_.condensado ? p_.ColunasFonteCondensada : p_.ColunasFonteNormal;
    }

    // Returns whether the tag printed something that ends in a line of its own.
    bool Simples(const QString& tag)
    {
        if (tag == QLatin1String("</linha_simples>")) {
            // A negative column count is taken as zero: no dashes come out, but the line still
            // ends with a feed.
            out_ += QByteArray(qMax(0, Colunas()), '-');
            return true;
        }
        if (tag == QLatin1String("</zera>")) {
            // The flags are cleared for plain text too, because Colunas reads them to size the
            // dashes of a later separator line.
            e_.condensado = e_.expandido = e_.negrito = false;
            if (Escpos()) {
                out_ += Bytes({ESC, '!', 0}) + Bytes({GS, '!', 0}) + Bytes({ESC, 'E', 0}) + Bytes({ESC, 'a', 0});
                // This is the one place where the character table is selected. A text without
                // </zera> prints with whatever table the printer already has.
                out_ += Bytes({ESC, 't', 16});
                // The line spacing set in the component, or the printer's default.
                out_ += p_.EspacoEntreLinhas > 0 ? Bytes({ESC, '3', qBound(1, p_.EspacoEntreLinhas, 255)}) : Bytes({ESC, '2'});
            }
        } else if (tag == QLatin1String("<n>") || tag == QLatin1String("</n>")) {
            e_.negrito = tag == QLatin1String("<n>");
            if (Escpos())
                out_ += Bytes({ESC, 'E', e_.negrito ? 1 : 0});
        } else if (tag == QLatin1String("<c>") || tag == QLatin1String("</c>")) {
            e_.condensado = tag == QLatin1String("<c>");
            Fonte();
        } else if (tag == QLatin1String("<e>") || tag == QLatin1String("</e>")) {
            e_.expandido = tag == QLatin1String("<e>");
            Fonte();
        } else if (tag == QLatin1String("</fn>")) {
            e_.condensado = e_.expandido = e_.negrito = false;
            Fonte();
        } else if (!Escpos()) {
            // The tags below are pure printer commands, so plain text drops them. The font tags
            // stand above this test because their flags matter to plain text as well.
            return false;
        } else if (tag == QLatin1String("</ce>")) {
            out_ += Bytes({ESC, 'a', 1});
        } else if (tag == QLatin1String("</ae>")) {
            out_ += Bytes({ESC, 'a', 0});
        } else if (tag == QLatin1String("</ad>")) {
            out_ += Bytes({ESC, 'a', 2});
        } else if (tag == QLatin1String("</logo>")) {
            out_ += Bytes({FS, 'p', 1, 0});
        } else if (tag == QLatin1String("</corte_total>")) {
            out_ += Bytes({GS, 'V', 0});
        } else if (tag == QLatin1String("</corte_parcial>")) {
            out_ += Bytes({GS, 'V', 1});
        } else if (tag == QLatin1String("</pular_linhas>")) {
            // The count travels in one byte, so 300 lines are sent as 255.
            out_ += Bytes({ESC, 'd', qBound(0, p_.LinhasEntreCupons, 255)});
        } else if (tag == QLatin1String("<mp>")) {
            out_ += Bytes({ESC, 'L'});
        } else if (tag == QLatin1String("</mp_configurar>")) {
            // The print area (origin and size, two bytes each, low first); the print
            // position goes to its top left corner.
            auto dois = [](int v) {
                // Values are held within 16 bits before splitting: 576 is 0x0240 and goes out as
                // 0x40, 0x02.
                v = qBound(0, v, 0xFFFF);
                return Bytes({v & 0xFF, (v >> 8) & 0xFF});
            };
            // The command wants left, top, width, height, in that order. The values persist in
            // `e_`, so a second region that names only some of them inherits the others from the
            // first.
            out_ += Bytes({ESC, 'W'}) + dois(e_.mpEsquerda) + dois(e_.mpTopo) + dois(e_.mpLargura) + dois(e_.mpAltura);
            // A spacing of zero or less sends nothing and leaves the current line spacing in
            // force.
            if (e_.mpEspaco > 0)
                out_ += Bytes({ESC, '3', qBound(0, e_.mpEspaco, 255)});
        }
        return false;
    }

    // Returns whether something was printed, which tells Linha to end the line. Setting tags
    // change only `e_` and return false; a content that is not a whole number leaves the former
    // value standing.
    bool Conteudo(const QString& nome, const QString& conteudo)
    {
        bool ok = false;
        if (nome == QLatin1String("qrcode_tipo")) {
            const int v = conteudo.trimmed().toInt(&ok);
            if (ok)
                e_.qrTipo = v;
            return false;
        }
        if (nome == QLatin1String("qrcode_largura")) {
            const int v = conteudo.trimmed().toInt(&ok);
            if (ok)
                e_.qrLargura = v;
            return false;
        }
        if (nome.startsWith(QLatin1String("mp_"))) {
            const int v = conteudo.trimmed().toInt(&ok);
            if (ok) {
                if (nome == QLatin1String("mp_esquerda"))
                    e_.mpEsquerda = v;
                else if (nome == QLatin1String("mp_topo"))
                    e_.mpTopo = v;
                else if (nome == QLatin1String("mp_altura"))
                    e_.mpAltura = v;
                else if (nome == QLatin1String("mp_largura"))
                    e_.mpLargura = v;
                else
                    e_.mpEspaco = v;
            }
            return false;
        }
        if (nome == QLatin1String("qrcode_error")) {
            const int v = conteudo.trimmed().toInt(&ok);
            if (ok)
                e_.qrErro = v;
            return false;
        }
        if (!Escpos()) {
            // Plain text keeps the bar code's text and drops the QR code.
            if (nome == QLatin1String("qrcode"))
                return false;
            out_ += Codifica(conteudo);
            return true;
        }
        if (nome == QLatin1String("qrcode")) {
            const QByteArray dados = conteudo.toUtf8();
            // The length counts the three bytes '1', 'P', '0' ahead of the data. A content of 300
            // bytes gives 303, sent low byte first as 0x2F, 0x01.
            const int n = int(dados.size()) + 3;
            // Model, module size and error level go first, then the data is stored, and the last
            // command prints what is stored; the print command must stay at the end. A type other
            // than 1 selects model 2.
            out_ += Bytes({GS, '(', 'k', 4, 0, '1', 'A', e_.qrTipo == 1 ? '1' : '2', 0});
            out_ += Bytes({GS, '(', 'k', 3, 0, '1', 'C', qBound(1, e_.qrLargura, 16)});
            out_ += Bytes({GS, '(', 'k', 3, 0, '1', 'E', '0' + qBound(0, e_.qrErro, 3)});
            out_ += Bytes({GS, '(', 'k', n & 0xFF, (n >> 8) & 0xFF, '1', 'P', '0'});
            out_ += dados;
            out_ += Bytes({GS, '(', 'k', 3, 0, '1', 'Q', '0'});
            return true;
        }
        // Code 128: height, width, digits below or not, then the symbol.
        const TZUZuConfigBarras& b = p_.ConfigBarras;
        if (b.Altura > 0)
            out_ += Bytes({GS, 'h', qBound(1, b.Altura, 255)});
        if (b.LarguraLinha > 0)
            out_ += Bytes({GS, 'w', qBound(1, b.LarguraLinha, 6)});
        out_ += Bytes({GS, 'H', b.MostrarCodigo ? 2 : 0});
        QByteArray simbolo;
        // Subset C packs two digits into one byte. Other characters are dropped and an odd count
        // gets a leading zero: "12345" becomes "012345" and is sent as the bytes 1, 23 and 45.
        if (nome == QLatin1String("code128c")) {
            QString d;
            for (QChar c : conteudo)
                if (c.isDigit())
                    d += c;
            if (d.size() % 2)
                d.prepend(QLatin1Char('0'));
            simbolo = "{C";
            for (int k = 0; k < d.size(); k += 2)
                simbolo.append(char(d.mid(k, 2).toInt()));
        } else {
            simbolo = "{B" + QStringToCp1252(conteudo);
        }
        // This form of the command carries its length in one byte, so a zero byte from the pair
        // "00" does not end the symbol. The count includes the two-character subset prefix, and
        // the data must be cut at the same 255 or the printer would take the surplus as text.
        out_ += Bytes({GS, 'k', 73, int(qMin<qsizetype>(simbolo.size(), 255))});
        out_ += simbolo.left(255);
        return true;
    }

    const TZUZuPosPrinter& p_;
    bool decodificar_, codificar_;
    Estado e_;
    QByteArray out_;
};

}  // namespace

void TZUZuPosPrinter::SetModelo(TZUZuPosPrinterModelo m)
{
    // Setting the model already in use leaves the printer active.
    if (m == FModelo)
        return;
    Desativar();
    FModelo = m;
}

void TZUZuPosPrinter::SetColunas(int normal)
{
    // Integer division rounds down: 40 columns give 53 condensed and 20 expanded. Counts set one
    // by one before this call are overwritten.
    ColunasFonteNormal = normal;
    ColunasFonteCondensada = normal * 4 / 3;
    ColunasFonteExpandida = normal / 2;
}

QStringList TZUZuPosPrinter::TagsNaoSuportadas() const
{
    if (FModelo != ppTexto)
        return {};
    QStringList todas = kTagsSimples;
    for (const QString& n : kTagsComConteudo)
        todas << QStringLiteral("<") + n + QLatin1Char('>');
    return todas;
}

// Only checks that the port name resolves; the device is opened later by Imprimir. With a
// destination set the port is not looked at.
void TZUZuPosPrinter::Ativar()
{
    if (Destino) {
        FAtivo = true;
        return;
    }
    if (Porta.trimmed().isEmpty())
        throw EKorva(QStringLiteral("Porta não definida"));
    if (TPortaDispositivo::Destino(Porta.trimmed()).isEmpty())
        throw EKorva(QStringLiteral("Porta %1 não encontrada").arg(Porta.trimmed()));
    FAtivo = true;
}

// An entry may hold several lines, so each is split at its line breaks. A break at the end counts:
// "a\n" splits into "a" and "" and gives two feeds.
QByteArray TZUZuPosPrinter::Traduzir(const QStringList& linhas, bool DecodificarTags, bool CodificarPagina) const
{
    Tradutor t(*this, DecodificarTags, CodificarPagina);
    for (const QString& bloco : linhas)
        for (const QString& l : QString(bloco).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
            t.Linha(l);
    return t.Resultado();
}

// A fresh printer has the plain-text model, and UTF-8 is used both ways so that no character is
// lost to the code page. Linha's final feed is taken off: "<n>A</n>" becomes "A\n" and then "A".
QString TZUZuPosPrinter::RemoverTags(const QString& texto)
{
    TZUZuPosPrinter plano;
    const QByteArray b = plano.Traduzir(QStringList{texto}, true, false);
    QString s = QString::fromUtf8(b);
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

void TZUZuPosPrinter::Imprimir(const QString& AString, bool PulaLinha, bool DecodificarTags, bool CodificarPagina, int Copias)
{
    // Activation comes before the buffer is touched, so a missing or unknown port raises with the
    // lines still in the buffer.
    if (!FAtivo)
        Ativar();
    QStringList linhas = AString.isEmpty() ? Buffer : QStringList{AString};
    // Kept before the blank line for `PulaLinha` is added, so that line does not show in
    // UltimasLinhas.
    FUltimasLinhas = linhas;
    // The buffer is taken whether or not the port takes the bytes: a failed receipt must
    // not come out again in front of the next one.
    if (AString.isEmpty())
        Buffer.clear();
    // The destination gets the raw lines and the number of copies; the two flags for decoding and
    // coding play no part here.
    if (Destino) {
        if (PulaLinha)
            linhas << QString();
        Destino->Receber(*this, linhas, qMax(1, Copias));
        return;
    }
    QByteArray bytes = Traduzir(linhas, DecodificarTags, CodificarPagina);
    if (PulaLinha)
        bytes += '\n';
    // The copies are joined so that the port is opened and written once for all of them.
    QByteArray tudo;
    for (int i = 0; i < qMax(1, Copias); ++i)
        tudo += bytes;
    QString erro;
    std::unique_ptr<TPortaDispositivo> porta = TPortaDispositivo::Abrir(Porta.trimmed(), &erro);
    if (!porta)
        throw EKorva(QStringLiteral("Erro ao abrir a porta %1: %2").arg(Porta.trimmed(), erro));
    const bool escreveu = porta->Escrever(tudo);
    // Closed before either result is judged, so a refused write does not skip the close, and an
    // error that shows up only on closing is still reported.
    const bool fechou = porta->Fechar();
    if (!escreveu || !fechou)
        throw EKorva(QStringLiteral("Erro ao enviar dados para a porta %1").arg(Porta.trimmed()));
}
