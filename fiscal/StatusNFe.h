// The texts of the status codes (cStat) the NF-e web services answer, as the processing
// windows show them. The codes the program knows and their texts are data: the official
// texts of the taxpayer's manual (resource StatusNFe.tsv) in the program's form, a
// rejection prefixed "Rejeição: ", with the program's own wording for the common answers.
#pragma once

#include <QString>

// Whether the code is one of the table's.
bool StatusNFeCatalogado(int cStat);
// The code's text; "Código:" + code + " - consultar tabela." for a code outside the table.
QString TextoStatusNFe(int cStat);
// Whether the answer to a cancellation says the note is cancelled: the event registered (135),
// registered after its term (155), or the note already cancelled (101). The batch's 128 alone
// cancels nothing.
bool CancelamentoRegistrado(int cStat);
// Whether the answer to a correction letter says the authority registered it: linked to its
// note (135) or registered before the note reached it (136). The batch's 128 registers no letter.
bool CartaCorrecaoRegistrada(int cStat);
// Whether the authority takes the text as the justification of a cancellation or a voiding, or
// as the correction of a correction letter: at least 15 characters once trimmed. Shorter, the
// operator is told kAvisoJustificativaCurta (kAvisoCartaCurta for a letter).
bool JustificativaAceita(const QString& justificativa);
extern const QString kAvisoJustificativaCurta;
extern const QString kAvisoCartaCurta;
