// The pieces the stock forms (count, adjustment, consignment) share. The bar-code box: upper case, at most 14
// characters, the hint about the quantity; every key first asks Permitido (which shows why
// it refuses), only Backspace, Enter, "-", digits and letters are taken (any other key
// beeps and is dropped), Enter runs AoConfirmar and Insert runs AoInserir. Each runs as an
// event handler (RunHandler). Also: a key of a widget (Delete in an item grid) bound to a
// handler, and the quantity typed for the next entry read as a number.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Money.h"
#include "formparts/EscolhaProduto.h"

class QLabel;
class QLineEdit;
class QTableView;
class QWidget;
class TClientDataSet;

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

// AvisoEstoque, the message of the stock forms: registrations/EscolhaProduto.h.

// The text as a quantity ("3", "2,5", "2.5", "-1"); false when it is not a number.
bool LeQuantidade(const QString& texto, Money& quantidade);

namespace controles_estoque {

int Empresa();  // the current company
Money Valor(TClientDataSet& ds, const char* campo);  // 0 when null or missing
QString Reais(Money m);                               // "R$ 1.234,56"
QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto = QString());
// The integer key of the current row (also of a row being inserted); 0 when none.
int ChaveAtual(TClientDataSet* ds, const QString& campo);
// The current row's flag holds "S" (a closed document).
bool Marcado(TClientDataSet* ds, const QString& campo);
bool EmEdicao(TClientDataSet* ds);
// The closed (OK) and open (not validated) pictures of a document.
void CriaMarcas(QWidget* pai, QLabel*& ok, QLabel*& nao);
// A read-only item grid over `ds` showing only `colunas` (with the titles given), sorted by a
// title click, Delete running `aoExcluir`.
QTableView* GradeItens(QWidget* pai, const char* nome, TClientDataSet* ds, const QStringList& colunas,
                       const std::vector<std::pair<const char*, const char*>>& titulos, std::function<void()> aoExcluir);
// The product lookup shown modally (EscolheProduto, TEscolhaProduto): registrations/EscolhaProduto.h.

}  // namespace controles_estoque
