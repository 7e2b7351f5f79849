// The lot a receivable or a contract belongs to, read from its link row or from its number. A lot
// document number carries the development in its 2nd character, the block in its 5th and the lot
// number in its 8th to 10th ("E3-QB-L012": development 3, block B, lot 012); anything shorter, or
// without a digit in the 2nd place, names no lot. A contract's NUM_NOTA carries the lot's ID in its
// characters 2 to 6. Used by the client forms and by the lot-contract dialogs.
#pragma once

#include <QString>
#include <optional>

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

// The lot of a contract's NUM_NOTA (the development followed by the lot): its characters 2 to
// 6 read as the lot's ID; empty when they are missing or not all digits.
std::optional<int> LeLoteDaNota(const QString& numNota);
// The message shown for a NUM_NOTA that names no lot.
QString MensagemNotaSemLote(const QString& numNota);
