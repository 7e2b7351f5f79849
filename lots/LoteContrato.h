// What the client forms pass to the lot-contract dialogs: the lot a receivable belongs to,
// read from its document number, and the fields those dialogs share. A lot document
// number carries the development in its 2nd character, the block in its 5th and the lot
// number in its 8th to 10th ("E3-QB-L012": development 3, block B, lot 012); anything shorter, or without a digit
// in the 2nd place, names no lot.
#pragma once

#include <QString>
#include <optional>

#include "shell/base/uFormBaseLancamentos.h"

class QLabel;
class QLineEdit;

struct LoteDoDocumento {
    int idEmpreendimento = 0;
    QString quadra;
    QString numeroLote;
};

// The lot named by a document number; empty when the number does not carry it.
std::optional<LoteDoDocumento> LeLoteDoDocumento(const QString& numDocumento);
// The message shown for a document number that names no lot.
QString MensagemDocumentoSemLote(const QString& numDocumento);

// The base of the lot-contract dialogs: the caption line (LMensagem of the base), the rate,
// the client line and the lot. Their calculations belong to the lots module; without it
// Gravar says the module is not available and nothing is confirmed.
class TfLoteContratoBase : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    TfLoteContratoBase(QWidget* parent, const QString& nome, const QString& caption);

    QLineEdit* EditTaxaDeJuros = nullptr;
    QLabel* lblCliente = nullptr;
    int id_Empreendimento = 0;
    QString sQuadra;
    QString sNumero_Lote;

public Q_SLOTS:
    void bbGravarClick() override;

protected:
    QLineEdit* campo(const char* nome, const QString& rotulo);
    QLabel* rotulo(const char* nome);

private:
    QString caption_;
};

// The lot of a contract's NUM_NOTA (the development followed by the lot): its characters 2 to
// 6 read as the lot's ID; empty when they are missing or not all digits.
std::optional<int> LeLoteDaNota(const QString& numNota);
// The message shown for a NUM_NOTA that names no lot.
QString MensagemNotaSemLote(const QString& numNota);
