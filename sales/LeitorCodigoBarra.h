// The bar-code box of the stock forms (count and consignment): upper case, at most 14
// characters, the hint about the quantity; every key first asks Permitido (which shows why
// it refuses), only Backspace, Enter, "-", digits and letters are taken (any other key
// beeps and is dropped), Enter runs AoConfirmar and Insert runs AoInserir. Each runs as an
// event handler (RunHandler). Also: a key of a widget (Delete in an item grid) bound to a
// handler, and the quantity typed for the next entry read as a number.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "platform/Money.h"

class QLineEdit;
class QWidget;

class TLeitorCodigoBarra : public QObject {
    Q_OBJECT
public:
    TLeitorCodigoBarra(QLineEdit* edit, QObject* parent);

    std::function<bool()> Permitido;
    std::function<void()> AoConfirmar;
    std::function<void()> AoInserir;

    static const QString kDica;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* edit_;
};

// Runs `handler` (as an event handler) when `key` is pressed in `widget` (Return: also the
// keypad's Enter); the key is eaten.
void LigaTecla(QWidget* widget, int key, std::function<void()> handler);

// A message of the stock forms, with the program brought to the front.
void AvisoEstoque(const QString& texto);

// The text as a quantity ("3", "2,5", "2.5", "-1"); false when it is not a number.
bool LeQuantidade(const QString& texto, Money& quantidade);
