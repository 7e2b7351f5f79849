// What the client forms pass to the lot-contract dialogs: the lot a receivable belongs to,
// read from its link row or, without one, from its document number, and the fields those
// dialogs share. A lot document number carries the development in its 2nd character, the
// block in its 5th and the lot number in its 8th to 10th ("E3-QB-L012": development 3, block
// B, lot 012); anything shorter, or without a digit in the 2nd place, names no lot.
#pragma once

#include <QString>
#include <optional>

#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class TClientDataSet;
class TValidateEdit;

struct LoteDoDocumento {
    int idEmpreendimento = 0;
    QString quadra;
    QString numeroLote;
    int idLote = 0;        // known from the link row only
    double taxa = 0;       // the lot's TAXA_FINANCIAMENTO (link row only)
    bool doVinculo = false;
};

// The lot named by a document number; empty when the number does not carry it.
std::optional<LoteDoDocumento> LeLoteDoDocumento(const QString& numDocumento);
// The message shown for a document number that names no lot.
QString MensagemDocumentoSemLote(const QString& numDocumento);
// The lot of a receivable: its link row (LT_LOTE_LANCAMENTO_A_RECEBER) and the lot row when
// it has one, the document number otherwise; empty when neither names a lot.
std::optional<LoteDoDocumento> LeLoteDoLancamento(int idLancamento, int idEmpresa, const QString& numDocumento);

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

// The lot of a contract's NUM_NOTA (the development followed by the lot): its characters 2 to
// 6 read as the lot's ID; empty when they are missing or not all digits.
std::optional<int> LeLoteDaNota(const QString& numNota);
// The message shown for a NUM_NOTA that names no lot.
QString MensagemNotaSemLote(const QString& numNota);

namespace lote_contrato {
// A lookup combo: one item per row (text `campo`, data the row's ID), none chosen.
void PreencheCombo(QComboBox* c, TClientDataSet& ds, const char* campo);
// The ID of the chosen item; 0 when none.
int IdDe(const QComboBox* c);
// The document types (ID, DESCRICAO by description) into the combo.
void PreencheTiposDocumento(QComboBox* c);
}  // namespace lote_contrato
