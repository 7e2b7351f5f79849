/*
 * Lays out short texts in fixed widths counted in characters and puts masks on document numbers.
 * The functions keep no state: each takes a text and returns a new one. The two line breakers
 * repeatedly cut a piece off the front of the remaining text, one at blanks and the other at
 * places where a web address may be split. The masks first reduce the text to its digits and pad
 * it to a fixed length, so the positions they cut at exist.
 */
#include "platform/ZUZuTexto.h"

#include <QStringList>

namespace ZUZuTexto {

QString TextoEmColunas(const QString& texto, int colunas, QChar separador, QChar preenche)
{
    if (colunas <= 0)
        return QString();
    if (!texto.contains(separador)) {
        const QString t = texto.left(colunas);
        return t + QString(colunas - t.size(), preenche);
    }
    QStringList partes = texto.split(separador);
    int ocupado = 0;
    for (QString& p : partes) {
        p = p.trimmed();
        ocupado += int(p.size());
    }
    // The separator was found above, so there are at least two parts and the divisions below never
    // have a zero divisor. "a|b|c" in 10 columns leaves 7 free for 2 gaps: 3 each and 1 over,
    // giving gaps of 3 and 4.
    const int lacunas = int(partes.size()) - 1;
    const int livre = qMax(0, colunas - ocupado);
    const int porLacuna = livre / lacunas;
    const int resto = livre % lacunas;
    QString linha = partes.first();
    for (int i = 1; i <= lacunas; ++i) {
        // The last `resto` gaps get one more character each.
        const int largura = porLacuna + (i > lacunas - resto ? 1 : 0);
        linha += QString(largura, preenche) + partes.at(i);
    }
    return linha.left(colunas);
}

QString QuebrarLinhas(const QString& texto, int colunas)
{
    if (colunas <= 0)
        return texto;
    QStringList saida;
    QString normalizado = texto;
    normalizado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalizado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& original : normalizado.split(QLatin1Char('\n'))) {
        QString resto = original;
        if (resto.size() <= colunas) {
            saida << resto;
            continue;
        }
        bool continuacao = false;
        while (!resto.isEmpty()) {
            // Blanks are skipped only after a cut, so the indentation of an original line
            // survives.
            if (continuacao) {
                int i = 0;
                while (i < resto.size() && resto.at(i) == QLatin1Char(' '))
                    ++i;
                resto = resto.mid(i);
                if (resto.isEmpty())
                    break;
            }
            if (resto.size() <= colunas) {
                saida << resto;
                break;
            }
            // The last blank within the width (or just after it) ends the line.
            int corte = int(resto.left(colunas + 1).lastIndexOf(QLatin1Char(' ')));
            // A blank at position 0 would give an empty piece, so it counts as no blank. The
            // window is one character wider than the line: "abc de" in 3 columns finds the blank
            // at 3 and keeps "abc" whole.
            if (corte <= 0) {
                saida << resto.left(colunas);
                resto = resto.mid(colunas);
            } else {
                saida << resto.left(corte);
                resto = resto.mid(corte);
            }
            // trailing blanks of a broken line are dropped
            saida.last() = saida.last().left(colunas);
            while (saida.last().endsWith(QLatin1Char(' ')))
                saida.last().chop(1);
            continuacao = true;
        }
    }
    return saida.join(QLatin1Char('\n'));
}

QString QuebrarEndereco(const QString& texto, int colunas)
{
    if (colunas <= 0)
        return texto;
    // Whether a line may end before position i of t (0 < i < size).
    auto quebraAntes = [](const QString& t, int i) {
        const QChar antes = t.at(i - 1), depois = t.at(i);
        if (antes == QLatin1Char(' ') || depois == QLatin1Char(' '))
            return true;
        // Keeps the "//" after a scheme together.
        if (antes == QLatin1Char('/'))
            return depois != QLatin1Char('/');
        return QStringView(u".?&=#-_").contains(depois) && antes != QLatin1Char('/');
    };
    QStringList saida;
    QString resto = texto.trimmed();
    while (resto.size() > colunas) {
        int corte = 0;
        for (int i = colunas; i > 0 && corte == 0; --i)
            if (quebraAntes(resto, i))
                corte = i;
        if (corte == 0)
            corte = colunas;
        saida << resto.left(corte).trimmed();
        resto = resto.mid(corte).trimmed();
    }
    // An empty text still gives one empty line.
    if (!resto.isEmpty() || saida.isEmpty())
        saida << resto;
    return saida.join(QLatin1Char('\n'));
}

namespace {

// Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts.
QString Digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString ZerosAEsquerda(const QString& digitos, int largura)
{
    if (digitos.size() >= largura)
        return digitos.left(largura);
    return QString(largura - digitos.size(), QLatin1Char('0')) + digitos;
}

}  // namespace

QString FormatarCNPJ(const QString& texto)
{
    const QString d = ZerosAEsquerda(Digitos(texto), 14);
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/')
           + d.mid(8, 4) + QLatin1Char('-') + d.mid(12, 2);
}

QString FormatarCPF(const QString& texto)
{
    const QString d = ZerosAEsquerda(Digitos(texto), 11);
    return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-')
           + d.mid(9, 2);
}

QString FormatarCNPJouCPF(const QString& texto)
{
    const QString d = Digitos(texto);
    if (d.isEmpty())
        return QString();
    return d.size() == 14 ? FormatarCNPJ(d) : FormatarCPF(d);
}

QString FormatarCEP(const QString& texto)
{
    QString d = Digitos(texto);
    // "123" becomes "00123" and then 00123-000; "1234567" skips this step and is padded to
    // 01234-567.
    if (d.size() < 5)
        d = ZerosAEsquerda(d, 5);
    if (d.size() == 5)
        d += QStringLiteral("000");
    else
        d = ZerosAEsquerda(d, 8);
    return d.left(5) + QLatin1Char('-') + d.mid(5, 3);
}

}  // namespace ZUZuTexto
