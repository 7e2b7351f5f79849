#include "platform/ValidateEdit.h"

#include <QLocale>

TValidateEdit::TValidateEdit(QWidget* parent, int decimais) : QLineEdit(parent), decimais_(qBound(0, decimais, 4))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &TValidateEdit::leTexto);
    mostra();
}

void TValidateEdit::SetDecimais(int decimais)
{
    decimais_ = qBound(0, decimais, 4);
    SetValue(valor_);
}

void TValidateEdit::SetValue(double valor)
{
    SetValue(Money::fromDouble(RoundDouble(valor, decimais_, Rounding::HalfAwayFromZero)));
}

void TValidateEdit::SetValue(const Money& valor)
{
    const Money novo = valor.rounded(decimais_, Rounding::HalfAwayFromZero);
    const bool mudou = novo != valor_;
    valor_ = novo;
    mostra();
    if (mudou) Q_EMIT ValueChanged(valor_.toDouble());
}

QString TValidateEdit::Texto(const Money& valor, int decimais)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString plano = valor.rounded(qBound(0, decimais, 4), Rounding::HalfAwayFromZero).toSqlText(qBound(0, decimais, 4));
    // Through the exact text, never a binary double: "1234.50" -> "1.234,50".
    const bool negativo = plano.startsWith(QLatin1Char('-'));
    const QString semSinal = negativo ? plano.mid(1) : plano;
    const qsizetype ponto = semSinal.indexOf(QLatin1Char('.'));
    const QString inteiro = ponto < 0 ? semSinal : semSinal.left(ponto);
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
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
    const Money lido = Money::parse(text(), &ok);
    SetValue(ok ? lido : Money());
}

void TValidateEdit::mostra()
{
    const QString t = Texto(valor_, decimais_);
    if (text() != t) setText(t);
}
