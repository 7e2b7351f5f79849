// The number box of the lot windows: a line edit that holds a number rounded half away from zero
// to its number of decimals and shows it in the Brazilian form ("1.234,56"). Whatever is typed is
// read back when the box loses the focus (or Enter is pressed) and held rounded in the same way;
// a text that is not a number leaves the box at 0. Callers read the held value, never the text.
// Up to 4 decimals the value is held exactly; boxes of 5 or 6 decimals (rates, coefficients)
// hold the double rounded to their decimals, and AsMoney gives it at 4.
#pragma once

#include <QLineEdit>

#include "platform/Money.h"

class TValidateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TValidateEdit(QWidget* parent = nullptr, int decimais = 2);

    int Decimais() const { return decimais_; }
    void SetDecimais(int decimais);  // 0 to 6; the held value is rounded again

    double Value() const { return decimais_ > 4 ? fino_ : valor_.toDouble(); }
    Money AsMoney() const { return valor_; }
    // False when the text last typed and read back was not a number (the box then holds 0);
    // true again once a value is set.
    bool Legivel() const { return legivel_; }
    void SetValue(double valor);
    void SetValue(const Money& valor);

    // The pt-BR text of a value with the given decimals ("-1.234,50").
    static QString Texto(const Money& valor, int decimais);
    // The same for a double (any decimals up to 6).
    static QString Texto(double valor, int decimais);

Q_SIGNALS:
    void ValueChanged(double valor);

private:
    void leTexto();
    void mostra();
    static QString agrupa(const QString& plano);
    Money valor_;
    double fino_ = 0;
    bool legivel_ = true;  // the held value of a box of more than 4 decimals
    int decimais_;
};
