// The receipt form's fiscal actions (its NF-e and NFC-e emission, contingency, preview, query,
// DANFE, TXT, cancellation, voiding, correction letters, number adjustment and the fiscal side
// actions): the fiscal folder defines them and registers each by name
// (RegistraAcoesFiscaisCupom); the receipt form runs them by name on itself, so that the sale
// documents neither include nor link anything of fiscal.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace AcoesFiscaisCupom {
// An action run on the receipt form.
using Acao = std::function<void(QWidget& form)>;

// Registers (or replaces) the action run under `nome`.
void Registra(const QString& nome, Acao acao);

// Runs the action registered under `nome` on `form`: true when there is one; false, after the
// message of a module not available, when there is none.
bool Executa(const QString& nome, QWidget& form);

// The names, those of the form's handlers that the actions run.
// The emission buttons and keys (F8 the NFC-e, F10 the NF-e).
inline const QString kEmitirNFCe = QStringLiteral("sbEmitirNFCeClick");
inline const QString kEmitirNFe = QStringLiteral("sbEmitirNFeClick");
inline const QString kEmitirContingencia = QStringLiteral("btnEmitirNFeContigenciaClick");
inline const QString kPreVisualizar = QStringLiteral("btnPreVisualizarClick");
inline const QString kVerificar = QStringLiteral("btnLoteProcClick");
inline const QString kVisualizarDANFE = QStringLiteral("bbReimprimirDANFEClick");
inline const QString kCancelar = QStringLiteral("bbCancelarNFeClick");
inline const QString kInutilizar = QStringLiteral("btnInutilizarClick");
// "Gerar NF-e" and the export menu's fiscal entries.
inline const QString kGerarTXT = QStringLiteral("ac_GerarNFeExecute");
inline const QString kGerarTextoVariasNotas = QStringLiteral("GerartextoNFeVriasNotas1Click");
inline const QString kImportarXML = QStringLiteral("ImportarXMLNFe1Click");
// "Funções Admin da NF-e" and the CFOP explanation.
inline const QString kAjustarNumero = QStringLiteral("AjustarnmerodessaNFeSeroprximovalordasequencia1Click");
inline const QString kImportarExplicacaoCFOP = QStringLiteral("ImportarExplicaodaCFOP1Click");
// The correction letters: their panel built on the page "Totais / Tributação / NF Referênciada /
// CC-e", the letters of the loaded receipt read into it, and its buttons.
inline const QString kMontaCartaCorrecao = QStringLiteral("montaCartaCorrecao");
inline const QString kCarregarCartasCorrecao = QStringLiteral("CarregarCartasCorrecao");
inline const QString kInserirCCe = QStringLiteral("BtnInserirCCeClick");
inline const QString kAlterarCCe = QStringLiteral("btnAlterarCCeClick");
inline const QString kExcluirCCe = QStringLiteral("btnExcluirCCeClick");
inline const QString kSalvarCCe = QStringLiteral("sbSalvarCCeClick");
inline const QString kCancelarCCe = QStringLiteral("sbCancelarCCeClick");
inline const QString kEnviarCCe = QStringLiteral("ebEnviarCCeClick");
inline const QString kVisualizarCCe = QStringLiteral("spbVisualizarCCEClick");
}  // namespace AcoesFiscaisCupom
