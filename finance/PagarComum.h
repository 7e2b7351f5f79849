// What the payables forms share: the lists of their boxes (document types, payment
// types, payment forms, the company's debit accounts), amounts read from and written to
// text boxes, and the texts of a payment.
#pragma once

#include <QString>
#include <QVariantList>

#include "platform/Money.h"

class QComboBox;
class QLineEdit;

namespace pagar_comum {

// Fills the box with (ID, text) rows of the query, an empty first item.
void Preenche(QComboBox* c, const QString& sql, const QVariantList& valores = {});
void TiposDocumento(QComboBox* c);
void TiposPagamento(QComboBox* c);
// The company's accounts whose SINAL is neither '+' nor 'n'.
void PlanosDebito(QComboBox* c, int empresa);
// Positions the box on the item of that ID (the empty item when none).
void Seleciona(QComboBox* c, int id);
// The ID of the chosen item, 0 for none.
int Escolhido(const QComboBox* c);

}  // namespace pagar_comum

class QGroupBox;
class QLabel;
class QToolButton;
class QWidget;

namespace pagar_comum {

// The own cheque attached to a payment: its ID box with the search button and the
// read-only "Dados Cheque :" (account number, cheque number, value, issue date).
struct ChequeInterno {
    QGroupBox* grupo = nullptr;
    QLineEdit* edtID = nullptr;
    QToolButton* sbPesquisa = nullptr;
    QLabel* lblConta = nullptr;
    QLabel* lblNumero = nullptr;
    QLabel* lblValor = nullptr;
    QLabel* lblEmissao = nullptr;

    void Cria(QWidget* pai);
    int ID() const;
    int Numero() const;
    // Looks the ID up among the issued own cheques; not found: "ID do cheque não
    // encontrado.", the ID back to "0" and the boxes emptied.
    void Localiza();
    // The own-cheque lookup: takes the cheque positioned there, or none.
    void Pesquisa(QWidget* owner);
    // ID "0" and the boxes "0" (the date empty).
    void Zera();
};

}  // namespace pagar_comum
