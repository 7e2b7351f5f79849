// What the product tables, the product lookups and the product registration share: the
// progress-window program around a load (started, given its pause, ended whatever happens)
// and edits that take only digits (any other key beeps and is dropped).
#pragma once

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QRegularExpressionValidator>
#include <utility>
#include <vector>

#include "platform/ClientDataSet.h"

#include "shell/WaitWindow.h"
#include "shell/base/FormBaseHooks.h"

namespace produtos_comum {

// The progress-window program while the object lives.
class TEsperaProdutos {
public:
    explicit TEsperaProdutos(int pausaMs)
    {
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        if (pausaMs > 0) EsperarProcessando(pausaMs);
    }
    ~TEsperaProdutos()
    {
        if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
    }
    TEsperaProdutos(const TEsperaProdutos&) = delete;
    TEsperaProdutos& operator=(const TEsperaProdutos&) = delete;
};

// Keys other than digits, Backspace and Enter beep and are dropped; with `letras`, letters too
// are accepted. A pasted text is held to the same characters by the validator.
class TFiltroTeclas : public QObject {
public:
    TFiltroTeclas(QLineEdit* edit, bool letras) : QObject(edit), letras_(letras)
    {
        edit->installEventFilter(this);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(letras ? QStringLiteral("[0-9A-Za-z]*") : QStringLiteral("[0-9]*")), edit));
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
            || (k->modifiers() & Qt::ControlModifier))
            return false;
        for (QChar c : t) {
            const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (letras_ && c.unicode() < 128 && c.isLetter());
            if (!ok) {
                QApplication::beep();
                return true;
            }
        }
        return false;
    }

private:
    bool letras_;
};

// Captions (and, for money columns, the "#,##0.00" mask) of the fields a grid shows.
inline void RotulaCampos(TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& rotulos,
                         const std::vector<const char*>& dinheiro = {})
{
    if (!ds) return;
    for (const auto& [campo, rotulo] : rotulos)
        if (TField* f = ds->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
    for (const char* campo : dinheiro)
        if (TField* f = ds->FindField(QString::fromLatin1(campo))) f->SetDisplayFormat(QStringLiteral("#,##0.00"));
}

inline void SomenteDigitos(QLineEdit* edit) { new TFiltroTeclas(edit, false); }
inline void SomenteLetrasDigitos(QLineEdit* edit) { new TFiltroTeclas(edit, true); }

}  // namespace produtos_comum
