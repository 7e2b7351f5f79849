// The base of the lot-contract dialogs and the lookups they share; the lot a receivable
// belongs to is read by data/lots/LoteDoDocumento.h.
#pragma once

#include <QString>

#include "data/lots/LoteDoDocumento.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class TClientDataSet;
class TValidateEdit;

// The base of the lot-contract dialogs: the caption line (LMensagem of the base), the client
// line and the lot header (development, block, lot), and number boxes in one form layout.
class TfLoteContratoBase : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    TfLoteContratoBase(QWidget* parent, const QString& nome, const QString& caption);

    TValidateEdit* EditTaxaDeJuros = nullptr;
    QLabel* lblCliente = nullptr;
    QLabel* lblEmpreendimento = nullptr;
    QLabel* lblQuadra = nullptr;
    QLabel* lblLote = nullptr;
    QLabel* Label3 = nullptr;  // "Quadra :"
    QLabel* Label4 = nullptr;  // "Lote:"
    QLabel* LabelEmpreendimento = nullptr;
    int id_Empreendimento = 0;
    QString sQuadra;
    QString sNumero_Lote;

    // The lot header: development id, "-", its name; block; lot shown "000". Hidden (with the
    // captions) when `mostra` is false.
    void MostraLote(bool mostra);
    // The development's name of the current company (empty when none).
    static QString NomeEmpreendimento(int idEmpreendimento);
    // A lot number shown "000" (the text itself when it is not a number).
    static QString Lote000(const QString& numero);

protected:
    TValidateEdit* numero(const char* nome, const QString& rotulo, int decimais, bool editavel = true);
    QLabel* rotulo(const char* nome);
    QFormLayout* form() const { return form_; }

private:
    QFormLayout* form_ = nullptr;
};

namespace lote_contrato {
// A lookup combo: one item per row (text `campo`, data the row's ID), none chosen.
void PreencheCombo(QComboBox* c, TClientDataSet& ds, const char* campo);
// The ID of the chosen item; 0 when none.
int IdDe(const QComboBox* c);
// The document types (ID, DESCRICAO by description) into the combo.
void PreencheTiposDocumento(QComboBox* c);
}  // namespace lote_contrato
