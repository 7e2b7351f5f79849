// The general settings of the current company ("Configurações Gerais"): the row of
// CONFIGURACOES_GERAIS that cdsConfiguracoesGerais of the main client data module
// holds, edited through "Alterar" / "Salvar" / "Cancelar". The supervisor password is
// typed twice on every save and stored as a salted digest; the stored value is never
// shown.
#pragma once

#include <QString>
#include <vector>

#include "shell/base/uBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TClientDataSet;
struct TItemLista;

class TfConfiguracoesGerais : public TfBase {
    Q_OBJECT
public:
    explicit TfConfiguracoesGerais(QWidget* parent = nullptr);

    TClientDataSet* DataSet() const;

    QTabWidget* pgcConfiguracoes = nullptr;
    QWidget *tsCadastros = nullptr, *tsCadastroContas = nullptr, *tsCadastroNotas = nullptr, *tsPlanoContas = nullptr,
            *tsGerais = nullptr, *tsMesas = nullptr;
    QLabel* lblEmpresa = nullptr;
    QLabel* lblValidacao = nullptr;
    QLineEdit* edtSenhaMaster = nullptr;
    QLineEdit* edtConfirmaSenha = nullptr;
    QPushButton* btnValidarSenha = nullptr;
    QCheckBox* chkIndAutorizacao = nullptr;
    QGroupBox* gbIGPM = nullptr;
    QGroupBox* gbQuitacaoLoteamentos = nullptr;
    QLabel* lblUFMunicipio = nullptr;

    // The control that shows a column (null when the form has none).
    QWidget* Controle(const QString& coluna) const;
    // Every column the form edits, in the order of its pages.
    QStringList Colunas() const;

public Q_SLOTS:
    void tbtnAlterarClick() override;
    void tbtnCancelarClick() override;
    void tbtnSalvarClick() override;
    void btnValidarSenhaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum class TTipo { Flag, Texto, Inteiro, Decimal, Real, Lista, Indice };
    struct TVinculo {
        QString campo;
        QWidget* controle;
        TTipo tipo;
        QString legenda;
    };

    QCheckBox* flag(QWidget* box, const QString& campo, const QString& legenda);
    QLineEdit* numero(QWidget* box, const QString& campo, const QString& legenda, TTipo tipo, int maxLen = 0);
    QComboBox* lista(QWidget* box, const QString& campo, const QString& legenda);
    QComboBox* indice(QWidget* box, const QString& campo, const QString& legenda, const QStringList& itens);
    QGroupBox* grupo(QWidget* pagina, const QString& titulo, int linha, int coluna, int colSpan = 1);
    void criaCadastros();
    void criaCadastroContas();
    void criaCadastroNotas();
    void criaPlanoContas();
    void criaGerais();
    void criaMesas();
    void preencheLista(const QString& campo, const std::vector<TItemLista>& itens);
    void reabreListas();
    void carregaControles();
    // Writes the controls into the row being edited; false (after its message) when a
    // number cannot be read.
    bool gravaControles();
    void habilitaEdicao(bool editando);
    void atualizaAcoes();
    void mostraUFMunicipio();

    std::vector<TVinculo> vinculos_;
    bool carregando_ = false;
};
