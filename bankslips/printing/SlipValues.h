// The printed values of one title, as the slip designs name them.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

class TZUZuBoleto;
class TZUZuTitulo;

struct SlipValues {
    QHash<QString, QStringList> campos;  // name -> lines
    QString codigoBarras;                // 44 digits
    QString linhaDigitavel;

    QStringList linhas(const QString& nome) const { return campos.value(nome); }
};

// Derives every printed value of the title from the model and the bank layout.
SlipValues CalcularValoresBoleto(TZUZuBoleto* boleto, TZUZuTitulo* titulo);
