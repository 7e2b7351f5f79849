// The small controls the money forms build alike: buttons that never take Enter for
// themselves, bold right-aligned amount labels and amount boxes, date fields with their
// calendar and read-only row grids; amounts and rates read from and written to boxes.
#pragma once

#include <initializer_list>
#include <utility>

#include "data/finance/EncargosReceber.h"
#include "platform/Money.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTableView;
class QWidget;

namespace controles_financa {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto);
// An amount shown in a sunken box, bold and right-aligned.
QLabel* RotuloValor(QWidget* pai, const char* nome);
// A date field starting on today, dd/MM/yyyy with its calendar.
QDateEdit* CampoData(QWidget* pai, const char* nome);
// A grid of whole rows, not editable, without row numbers, its last column stretched.
QTableView* Grade(QWidget* pai, const char* nome);
// A right-aligned amount box holding `texto`; `largura` > 0 caps its width.
QLineEdit* CaixaValor(QWidget* pai, const char* nome, bool leitura = false, int largura = 0,
                      const char* texto = "0,00");
// The decimals of what the money boxes hold: amounts of money, rates.
constexpr int kCasasValor = 2;
constexpr int kCasasTaxa = 4;
// The amount typed in a box, read with the decimals of the field it goes to (kCasasValor for
// money, kCasasTaxa for a rate); 0 when it is not such an amount (the figures worked out while
// the user types; what is written is checked first by ValoresLegiveis).
Money LeValor(const QLineEdit* e, int decimais);
// Whether every box (with its field's decimals) holds an amount: the first that does not (not a
// number, or more decimals than the field has) is told to the user in the reading's words and
// takes the focus, and false. A null box is left out.
bool ValoresLegiveis(std::initializer_list<std::pair<QLineEdit*, int>> caixas);
// An amount as "0.00" and a rate as "0.0000" show them, rounded half up.
QString TextoValor(Money m);
QString TextoTaxa(Money m);

// The boxes of a payment's charges: the balance, each amount and its rate. A form without
// some of them (other charges, fees) leaves those null.
struct CaixasEncargos {
    QLineEdit* saldo = nullptr;
    QLineEdit *juros = nullptr, *multa = nullptr, *outros = nullptr, *honorarios = nullptr, *desconto = nullptr;
    QLineEdit *txJuros = nullptr, *txMulta = nullptr, *txOutros = nullptr, *txHonorarios = nullptr, *txDesconto = nullptr;
};
// The charges typed in the boxes (0 for a box the form lacks).
EncargosReceber::Encargos LeEncargos(const CaixasEncargos& c);
// ValoresLegiveis of the boxes of the charges (the amounts and the balance with money's
// decimals, the rates with theirs).
bool EncargosLegiveis(const CaixasEncargos& c);
// The amounts and rates of `e` into the boxes (the balance box is left as it is).
void MostraEncargos(const CaixasEncargos& c, const EncargosReceber::Encargos& e);

}  // namespace controles_financa
