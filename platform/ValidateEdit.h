// The number box of the lot windows: a line edit that holds a number rounded half away from zero
// to its number of decimals and shows it in the Brazilian form ("1.234,56"). Whatever is typed is
// read back when the box loses the focus (or Enter is pressed) and held rounded in the same way;
// a text that is not a number leaves the box at 0. Callers read the held value, never the text.
#pragma once

#include <QLineEdit>

#include "platform/Money.h"

class TValidateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TValidateEdit(QWidget* parent = nullptr, int decimais = 2);

    int Decimais() const { return decimais_; }
    void SetDecimais(int decimais);  // 0 to 4; the held value is rounded again

    double Value() const { return valor_.toDouble(); }
    Money AsMoney() const { return valor_; }
    void SetValue(double valor);
    void SetValue(const Money& valor);

    // The pt-BR text of a value with the given decimals ("-1.234,50").
    static QString Texto(const Money& valor, int decimais);

Q_SIGNALS:
    void ValueChanged(double valor);

private:
    void leTexto();
    void mostra();
    Money valor_;
    int decimais_;
};
