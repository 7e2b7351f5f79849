// The plain base form (settings and chart forms): a toolbar with "Incluir",
// "Alterar", "Excluir", "Cancelar", "Salvar" and "Sair" on actions with the
// registration form's keys, the other actions without buttons, and the status bar
// with the logged-in user. Only "Sair" does something here; derived forms override
// the five click handlers. No rights check.
#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

class TfBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE SetNameMenuAction)
public:
    explicit TfBase(QWidget* parent = nullptr);
    ~TfBase() override;

    QToolBar* BarraFerramentas = nullptr;
    QWidget* Corpo = nullptr;   // where derived forms put their controls
    QStatusBar* StatusBar = nullptr;
    QAction *ac_incluir = nullptr, *ac_alterar = nullptr, *ac_excluir = nullptr, *ac_visualizar = nullptr,
            *ac_cancelar = nullptr, *ac_salvar = nullptr, *ac_sair = nullptr, *ac_imprimir = nullptr,
            *ac_exportacao = nullptr, *ac_nav_primeiro = nullptr, *ac_nav_anterior = nullptr,
            *ac_nav_proximo = nullptr, *ac_nav_ultimo = nullptr;

    int IDUsuario = 0;
    QString NomeUsuario;
    bool Usuario_Autoriza_Pagamentos = false;
    bool Usuario_Audita_Caixa = false;
    QString TNameMenuAction;
    QString NameMenuAction() const { return TNameMenuAction; }
    void SetNameMenuAction(const QString& s) { TNameMenuAction = s; }

    QString StatusPanel(int i) const;
    void FecharFormulario();

public Q_SLOTS:
    virtual void ac_sairExecute();
    virtual void tbtnIncluirClick() {}
    virtual void tbtnAlterarClick() {}
    virtual void tbtnExcluirClick() {}
    virtual void tbtnCancelarClick() {}
    virtual void tbtnSalvarClick() {}

protected:
    void FormCreate();

private:
    QLabel* panel0_ = nullptr;
    QLabel* panel1_ = nullptr;
};
