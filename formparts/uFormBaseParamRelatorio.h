// The base of every report parameter form: the period row (dtpInicio, dtpFim)
// and the buttons "&Visualizar", "&Cancelar" and "&Exportar Office" at the
// bottom; derived forms put their filters into pnlFiltros above them.
//
// A derived form overrides GerarConsultaSQL (build the where and order fragments
// from its controls and call the query routine) and the two actions, calling the
// inherited action first; the standard Visualizar is:
//
//   void TfParamRelX::bbVisualizarClick()
//   {
//       TfFormBaseParamRelatorio::bbVisualizarClick();        // period check
//       ExecutaComEspera([this] { GerarConsultaSQL(); });     // progress program around the query
//       VerificaResultado(RelClient().cdsRelX);               // "Nenhum registro..." and stop
//       auto rel = std::make_unique<TfRelX>(this);
//       rel->... titles, filter line ...
//       rel->Preview(rel->RLReport(), this);                  // freed when it returns or raises
//   }
//
// Where fragments hold conditions with '?' markers and their values (SqlFragment):
// typed codes go in only as whole numbers (CodigoFiltro), combos by the id of the
// chosen item (IdCombo), never as text spliced into the statement.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/SqlFragment.h"

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TClientDataSet;
struct TItemLista;

class TfFormBaseParamRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TfFormBaseParamRelatorio(QWidget* owner = nullptr);
    ~TfFormBaseParamRelatorio() override;

    QWidget* pnlFiltros = nullptr;      // derived forms' filters
    QVBoxLayout* layFiltros = nullptr;
    QLabel* Label1 = nullptr;           // "Período de :"
    QDateTimeEdit* dtpInicio = nullptr;
    QLabel* Label2 = nullptr;           // "à"
    QDateTimeEdit* dtpFim = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* bbVisualizar = nullptr;
    QPushButton* bbCancelar = nullptr;
    QPushButton* bbGradeExportacao = nullptr;

    // Wait after starting the progress-window program before the query runs (ms).
    int EsperaVelarimMs = 500;

    // The period's dates (date part).
    QDate DataInicio() const;
    QDate DataFim() const;

    // ---- handlers (derived forms call the inherited one first)
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    virtual void bbVisualizarClick();
    virtual void bbGradeExportacaoClick();
    virtual void bbCancelarClick();
    // Builds the fragments from the controls and calls the query routine(s).
    virtual void GerarConsultaSQL() {}

    // ---- the shared steps of the actions
    // Starts the progress-window program, waits, runs `consulta`, ends the program
    // (also when `consulta` raises).
    void ExecutaComEspera(const std::function<void()>& consulta, int esperaMs = -1);
    // No current row in `ds`: "Atenção...\rNenhum registro a ser visualizado." and a silent abort.
    static void VerificaResultado(TClientDataSet* ds);
    // The office export grid over `ds`, modal.
    void MostraGradeExportacao(TClientDataSet* ds);

    // ---- filter conventions
    // A code edit: "*" (blanks ignored) is "all" (no value); otherwise the whole number it
    // holds; any other text shows a message, puts the focus on the edit and aborts.
    static std::optional<int> CodigoFiltro(QLineEdit* edit);
    // "*" back into the edit and the 28 underscores into its description label.
    static void LimpaCodigo(QLineEdit* edit, QLabel* descricao);
    static QString DescricaoVazia();
    // Fills a lookup combo: "Nenhum" (id 0) first, then one item per row with its id in
    // `lista` at the same index; item 0 chosen.
    static void PreencheCombo(QComboBox* combo, TClientDataSet* ds, const QString& campoDescricao,
                              std::vector<int>& lista, const QString& campoId = QStringLiteral("ID"));
    // The same from a list of items (text, or text "-" extra with `comExtra`).
    static void PreencheCombo(QComboBox* combo, const std::vector<TItemLista>& itens, std::vector<int>& lista,
                              bool comExtra = false);
    // The id of the chosen item of a lookup combo; 0 for "Nenhum" or no choice.
    static int IdCombo(const QComboBox* combo, const std::vector<int>& lista);
    // The text of the chosen item; empty when none is chosen.
    static QString TextoCombo(const QComboBox* combo);

    // A code row of the filters: caption, the code edit ("*"), the lookup button, the
    // description label and "( * ) Para Todos", which resets the edit and the label.
    struct TLinhaCodigo {
        QLineEdit* codigo = nullptr;
        QPushButton* localiza = nullptr;
        QLabel* descricao = nullptr;
        QPushButton* paraTodos = nullptr;
    };
    TLinhaCodigo AdicionaLinhaCodigo(QGridLayout* grade, int linha, const QString& rotulo, bool editavel = true);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void instalaFiltroTeclas();
    bool closed_ = true;
};

// The office export grid ("Grade de Exportação - Office") over a dataset, shown modal
// through the dialog service (TfGradeExportacaoOffice). Replaceable (tests).
std::function<void(QWidget* owner, TClientDataSet* ds)>& GradeExportacaoOffice();
