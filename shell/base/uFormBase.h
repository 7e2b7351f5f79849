// The registration base form: every registration and movement form derives from
// it. It carries the toolbar of actions with their shortcut keys (include, alter,
// delete, view, cancel, save, exit, print, export, navigation), the query page
// with the search over the main dataset and its grid, the register page for the
// current row, the per-form rights, title-click sorting, quick positioning by ID,
// grid export and the audit row of every save and delete.
//
// A derived form:
//   - sets its main dataset in its constructor: SetDsPrinc(DMClient->AddDataSet("cdsX", "select ..."));
//     the grid follows it; GridColunas({"ID", "NOME"}) chooses the grid's columns;
//   - puts its fields on the register page: AddCampo("NOME", "Nome :") adds a label
//     and a bound edit to GroupBox1 (or builds its own widgets inside GroupBox1);
//   - gets the search for free: the field list holds the text fields of the main
//     dataset by their display labels;
//   - overrides the handlers it extends (ac_incluirExecute, ac_salvarExecute, ...)
//     and calls TfFormBase::<handler>() before or after its own code. A handler
//     that refuses shows its message and calls Abort(): the rest of the operation,
//     the derived form's code included, does not run.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "shell/base/FormBaseHooks.h"

class QAction;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QFrame;
class TClientDataSet;
class TDataSetTableModel;
class TDBEdit;

// Sorts the grid's dataset by the clicked column: ascending, then descending on the
// next click of the same title. A field that cannot be sorted shows
// "Não é permitido ordernar pelo campo <title>." (after bringing the program to
// the front when asked).
void OrdenaGridPorTitulo(QTableView* grid, int column, bool bringToFront);

class TfFormBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE SetNameMenuAction)
public:
    explicit TfFormBase(QWidget* parent = nullptr);
    ~TfFormBase() override;

    // ---- components
    QStackedWidget* Paginas = nullptr;
    QWidget* pagCadastro = nullptr;
    QWidget* pagConsulta = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QFormLayout* GroupBox1Layout = nullptr;
    QTabWidget* PaginaExtra = nullptr;
    QWidget* tshCadastroExtra = nullptr;
    QWidget* tshHistorio = nullptr;
    QComboBox* cbxCampos = nullptr;
    QComboBox* cboxTipoConsulta = nullptr;
    QLineEdit* edtPesquisa = nullptr;
    QPushButton* bbLocalizar = nullptr;
    QPushButton* lblFiltro = nullptr;
    QPushButton* LProximoPacote = nullptr;
    QToolButton* sbRefresh = nullptr;
    QTableView* Grid = nullptr;
    QFrame* painelConsRapida = nullptr;
    QLineEdit* edtFiltroID = nullptr;
    QToolButton* sbFiltraID = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolBar* BarraFerramentas = nullptr;
    QMenu* PopupMenuExportar = nullptr;

    QAction* ac_incluir = nullptr;
    QAction* ac_alterar = nullptr;
    QAction* ac_excluir = nullptr;
    QAction* ac_visualizar = nullptr;
    QAction* ac_cancelar = nullptr;
    QAction* ac_salvar = nullptr;
    QAction* ac_sair = nullptr;
    QAction* ac_imprimir = nullptr;
    QAction* ac_exportacao = nullptr;
    QAction* ac_nav_primeiro = nullptr;
    QAction* ac_nav_anterior = nullptr;
    QAction* ac_nav_proximo = nullptr;
    QAction* ac_nav_ultimo = nullptr;
    QAction* ac_nav_proximacarga = nullptr;
    QAction* ac_nav_cargaanterior = nullptr;
    QAction* mnExportarWord = nullptr;
    QAction* mnExportarExcel = nullptr;
    QAction* mnExportarXML = nullptr;
    QAction* mnExportarCSV = nullptr;
    QAction* mnExportarHTML = nullptr;

    // ---- public fields
    int IDUsuario = 0;
    QString NomeUsuario;
    bool Usuario_Autoriza_Pagamentos = false;
    bool Usuario_Audita_Caixa = false;
    QTableView* GridExportacao = nullptr;
    QString TNameMenuAction;
    bool bNaoAbrirDsPrincipal = false;
    QString sInseriuAlterou;
    bool bExec_OnShow_Historico = true;
    bool bTela_Sofreu_Alteracoes = false;
    bool NivelConsultar = false, NivelImprimir = false, NivelIncluir = false, NivelAlterar = false, NivelExcluir = false;

    // The right of the form under its opening action, as the actions check it before they
    // change anything: a refused one shows its message and ends the action (silent abort).
    enum class TDireito { Incluir, Alterar, Excluir };
    void ExigeDireito(TDireito d);

    QString NameMenuAction() const { return TNameMenuAction; }
    void SetNameMenuAction(const QString& s) { TNameMenuAction = s; }

    // ---- the main dataset (the data source DsPrinc)
    void SetDsPrinc(TClientDataSet* ds);
    TClientDataSet* DsPrinc() const { return ds_; }
    TDataSetTableModel* GridModel() const { return model_; }
    // Shows only these fields in the grid, in the dataset's order (all when empty).
    void GridColunas(const QStringList& fieldNames);
    // The titles of the grid's columns by field name (kept when the list is read again).
    void TitulosGrade(const QList<QPair<QString, QString>>& titulos);
    // A label and a bound edit for a field of the main dataset, on GroupBox1.
    TDBEdit* AddCampo(const QString& fieldName, const QString& label, bool readOnly = false);

    // Text of a status bar panel (0: the user, 1: the record count).
    QString StatusPanel(int i) const;
    void SetStatusPanel(int i, const QString& text);
    // The record count panel for the grid's dataset.
    void AtualizaQuantidadeRegistros();

    bool NaPaginaCadastro() const;
    void MostraPaginaCadastro();
    void MostraPaginaConsulta();

    // Evaluates the enabled state of every action now (also done whenever the
    // main dataset changes state).
    void AtualizaAcoes();

    // PegaCamposAlterados: the changed fields of the row being edited (audit text).
    QString PegaCamposAlterados(TClientDataSet* oDataSet);
    // Closes the form through the main window's page closing, or an ordinary close.
    void FecharFormulario();

    int Pacotes = 1;

public Q_SLOTS:
    // ---- event handlers (derived forms override and call the inherited one)
    virtual void FormShow();
    virtual void FormClose();
    virtual void FormActivate();
    virtual void FormKeyDown(int key);
    virtual void ac_incluirExecute();
    virtual void ac_alterarExecute();
    virtual void ac_excluirExecute();
    virtual void ac_visualizarExecute();
    virtual void ac_cancelarExecute();
    virtual void ac_salvarExecute();
    virtual void ac_sairExecute();
    virtual void ac_imprimirExecute();
    virtual void ac_exportacaoExecute();
    virtual void ac_nav_primeiroExecute();
    virtual void ac_nav_anteriorExecute();
    virtual void ac_nav_proximoExecute();
    virtual void ac_nav_ultimoExecute();
    virtual void ac_nav_proximacargaExecute();
    virtual void ac_nav_cargaanteriorExecute();
    virtual void ac_incluirUpdat();
    virtual void ac_salvarUpdate();
    virtual void bbLocalizarClick();
    virtual void GridDblClick();
    virtual void GridTitleClick(int column);
    virtual void GridUserSort();
    virtual void lblFiltroClick();
    virtual void LProximoPacoteClick();
    virtual void sbRefreshClick();
    virtual void sbFiltraIDClick();
    virtual void pagCadastroShow();
    virtual void pagConsultaShow();
    virtual void ExportarPara(TTipoExportacao kind);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

    // FormCreate: what the base does at creation (run by the constructor).
    void FormCreate();

    // What is saved together with the main row (its detail rows, say). The save runs
    // GravaDependentes after applying the row, inside the same database transaction;
    // false (after the error was shown) or an exception undoes the whole save, the row
    // included, and then DesfazDependentes lets the form put its own datasets back.
    // DependentesGravados runs once everything is committed. Defaults: nothing.
    virtual bool GravaDependentes() { return true; }
    // Applies the form's row comparing every column as this station read it; false on a refusal.
    static bool aplicaComoLido(TClientDataSet& ds);
    virtual void DesfazDependentes() {}
    virtual void DependentesGravados() {}
    // What goes with the current row when it is deleted: ExcluiDependentes runs inside the
    // deletion's transaction before the row itself is deleted, so a check it makes and the
    // rows it deletes are one unit with the deletion; false (after the message) refuses the
    // deletion and nothing is deleted. Default: nothing.
    virtual bool ExcluiDependentes() { return true; }

private:
    void buildUi();
    QAction* makeAction(const char* name, const QString& caption, const QString& hint, int key = 0);
    void bindAction(QAction* a, void (TfFormBase::*handler)());
    void habilitaEdicao(bool on);
    bool emEdicao() const;
    bool fechadoOuNavegando() const;
    void giveBackInsertedNumber();

    TClientDataSet* ds_ = nullptr;
    TDataSetTableModel* model_ = nullptr;
    std::vector<int> camposPesquisa_;  // list position -> field index
    QStringList gridColumns_;
    QList<QPair<QString, QString>> gridTitulos_;
    QLabel* panel0_ = nullptr;
    QLabel* panel1_ = nullptr;
    int idInserido_ = 0;
    void carregaDireitos();
    bool direitosLidos_ = false;
    bool showRan_ = false;               // the number the pending insert drew
    std::vector<QMetaObject::Connection> dsConnections_;
};
