/*
 * Keeps a rounded number behind a line edit and rewrites the text from it. Typed text goes through
 * leTexto to SetValue, which rounds, stores, redraws through mostra and emits ValueChanged if the
 * number changed. Up to 4 decimals valor_ is the value; above that fino_ is, and valor_ follows it
 * for AsMoney.
 */
#include "platform/ValidateEdit.h"
#include "platform/Formats.h"

#include <QLocale>
#include <cmath>

TValidateEdit::TValidateEdit(QWidget* parent, int decimais) : QLineEdit(parent), decimais_(qBound(0, decimais, 6))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &TValidateEdit::leTexto);
    mostra();
}

void TValidateEdit::SetDecimais(int decimais)
{
    // Read before decimais_ changes, because Value() picks the field to return by the number of
    // decimals.
    const double atual = Value();
    decimais_ = qBound(0, decimais, 6);
    if (decimais_ > 4) SetValue(atual);
    else SetValue(valor_);
}

void TValidateEdit::SetValue(double valor)
{
    legivel_ = true;
    if (decimais_ > 4) {
        const double novo = RoundDouble(valor, decimais_, Rounding::HalfAwayFromZero);
        const bool mudou = novo != fino_;
        fino_ = novo;
        valor_ = Money::fromDouble(novo);
        mostra();
        if (mudou) Q_EMIT ValueChanged(fino_);
        return;
    }
    SetValue(Money::fromDouble(RoundDouble(valor, decimais_, Rounding::HalfAwayFromZero)));
}

void TValidateEdit::SetValue(const Money& valor)
{
    legivel_ = true;
    if (decimais_ > 4) {
        SetValue(valor.toDouble());
        return;
    }
    const Money novo = valor.rounded(decimais_, Rounding::HalfAwayFromZero);
    // Compared after rounding: with 2 decimals, typing 1,004 over 1,00 emits nothing, but mostra
    // still restores the text to 1,00.
    const bool mudou = novo != valor_;
    valor_ = novo;
    mostra();
    if (mudou) Q_EMIT ValueChanged(valor_.toDouble());
}

QString TValidateEdit::Texto(const Money& valor, int decimais)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Through the exact text, never a binary double: "1234.50" -> "1.234,50".
    return agrupa(valor.rounded(qBound(0, decimais, 4), Rounding::HalfAwayFromZero).toSqlText(qBound(0, decimais, 4)));
}

QString TValidateEdit::Texto(double valor, int decimais)
{
    const int d = qBound(0, decimais, 6);
    return agrupa(QString::number(RoundDouble(valor, d, Rounding::HalfAwayFromZero), 'f', d));
}

QString TValidateEdit::agrupa(const QString& plano)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const bool negativo = plano.startsWith(QLatin1Char('-'));
    const QString semSinal = negativo ? plano.mid(1) : plano;
    const qsizetype ponto = semSinal.indexOf(QLatin1Char('.'));
    const QString inteiro = ponto < 0 ? semSinal : semSinal.left(ponto);
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: "1234567" gets one before
        // the 2 and one before the 5, giving 1.234.567.
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += br.groupSeparator();
        agrupado += inteiro.at(i);
    }
    QString t = (negativo ? QStringLiteral("-") : QString()) + agrupado;
    if (ponto >= 0) t += br.decimalPoint() + semSinal.mid(ponto + 1);
    return t;
}

void TValidateEdit::leTexto()
{
    bool ok = false;
    if (decimais_ > 4) {
        // "0,111327", "1.234,5" or "0.5": a comma is the decimal mark, a point alone too.
        QString t = text().trimmed();
        if (t.contains(QLatin1Char(','))) t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        const double lido = t.toDouble(&ok);
        SetValue(ok && std::isfinite(lido) ? lido : 0.0);
        legivel_ = ok && std::isfinite(lido);
        return;
    }
    Money lido;
    ok = !text().trimmed().isEmpty() && LeValorDigitado(text(), lido, 4);
    SetValue(ok ? lido : Money());
    legivel_ = ok;
}

void TValidateEdit::mostra()
{
    const QString t = decimais_ > 4 ? Texto(fino_, decimais_) : Texto(valor_, decimais_);
    // setText moves the cursor and clears the undo history, so it is skipped when the text already
    // matches.
    if (text() != t) setText(t);
}
