// A week of a buffet office driven through the program's own windows: a new database made as
// the first start makes it, in the test's own program folder, the data modules and the main
// window as the program starts them, at 1366 x 768, and the login typed into the login window.
// The days type into the edits, press Tab and Enter, click the ribbon's and the forms' buttons
// and answer the questions through the scripted dialogs; after each day they read the database
// on a second connection.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

#include "tests/support/ScriptedDialogs.h"

class TfNFCupom;
class TfPrincipal;
class TModulosDoPrograma;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join(QStringLiteral("\" | \"")).toStdString() << "\"}"; }

// What the days hand on to the following days.
struct Semana {
    QDate segunda;                       // the Monday of the week walked
    QString senhaMaster;                 // the administrator's password chosen at the first start
    QString senhaSupervisor;             // the supervisor's password of the general settings
    int empresa = 0;                     // the company completed on Monday
    int municipio = 0;                   // its city, registered on Monday
    int contaReceita = 0, contaDespesa = 0;  // accounts of the chart (PLANO_CONTA.ID)
    int regiao = 0, vendedor = 0;        // salesperson and their region
    int cliente = 0;                     // the client (with two children)
    QStringList filhos;                  // the children's names
    int fornecedor = 0;
    int salao = 0, tema = 0, tipoEvento = 0;
    int cardapioAdicional = 0;           // the extra menu item
    int pacote = 0, precoPacote = 0;     // the package and its price row
    int caixaTerca = 0;                  // Tuesday's cash day (CAIXA.ID)
    int agendamento = 0;                 // the booking made on the calendar
    int pedido = 0;                      // the order made from it
    QDate dataEvento;
    QList<int> parcelas;                 // receivables of the order's instalments (LANCAMENTO_A_RECEBER.ID), in order
    int contaBancaria = 0;
    QList<int> boletos;                  // Friday's instalments registered at the bank, in order
    QString pdfFichaPedido;              // the order sheet printed on Tuesday (PDF)
    QString contrato;                    // the contract made on Tuesday (ODT)
    QStringList arquivos;                // other files the days wrote (remittance, prints)
    int cupom = 0;                       // Thursday's sale receipt, made from the quote (CUPOMFISCAL.IDCUPOM)
    QString numeroNFCe, chaveNFCe;       // its NFC-e: the note's number and the access key authorised
};

class SemanaDoBuffet : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- the program
    // Starts the program on the folder's database (made on the first call, as the first start
    // makes it), logs in through the login window and waits for the start-up lookups.
    void Inicia();
    // Closes the main window as the operator does (the exit question answered yes) and frees
    // the data modules, as the program ends.
    void Encerra();
    TfPrincipal& Principal() { return *principal_; }
    // The folder the program runs from (database, connection file, saved contracts).
    QString PastaDoPrograma() const { return pasta_.path(); }
    // Makes `dia` (0 = Monday) the program's today, at `hora`.
    void Amanhece(int dia, const QTime& hora = QTime(8, 30));

    // ---- driving the windows
    // Opens a form by clicking its button on the ribbon (the page tabs are clicked in turn until
    // a button with this caption shows); returns the form of the page it opened or brought
    // forward, null when the action opened no page.
    QWidget* AbreNaFaixa(const QString& legendaDoBotao);
    // A child of `raiz` by objectName, or else the field a label with this caption stands for
    // (its buddy, its row of a form layout, or the next widget of its grid row or box). The
    // caption is compared without '&', without the ':' and blanks at its end, and case-blind.
    QWidget* Campo(QWidget* raiz, const QString& nomeOuRotulo);
    template <class T>
    T* Campo(QWidget* raiz, const QString& nomeOuRotulo)
    {
        QWidget* w = Campo(raiz, nomeOuRotulo);
        T* t = qobject_cast<T*>(w);
        if (!t && w) t = w->findChild<T*>();
        return t;
    }
    // Clicks into the field, selects what it shows, types `texto` and leaves it with Tab.
    // Combo boxes: an editable one is typed into; another picks the item showing `texto`
    // through the keyboard (its first letters typed). Date edits: the digits of the date typed.
    void Digita(QWidget* campo, const QString& texto);
    void Digita(QWidget* raiz, const QString& nomeOuRotulo, const QString& texto)
    {
        QWidget* w = Campo(raiz, nomeOuRotulo);
        ASSERT_TRUE(w) << "campo " << nomeOuRotulo.toStdString();
        Digita(w, texto);
    }
    // The visible, enabled button (push button, tool button, the toolbar's action buttons) of
    // `raiz` with this caption (compared without '&' and line breaks) or objectName; null when none.
    QAbstractButton* Botao(QWidget* raiz, const QString& legendaOuNome);
    // Clicks it with the mouse; fails the test when there is none.
    void Clica(QWidget* raiz, const QString& legendaOuNome);
    void Clica(QWidget* w);
    // Clicks the tab with this caption of a tab widget or tab bar under `raiz`.
    void Aba(QWidget* raiz, const QString& legenda);
    // Presses a key on the widget holding the focus (Enter, Tab, F-keys...).
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier);

    // ---- questions and windows
    // Answers to the next questions and messages (IDYES, IDNO, IDOK... in order); without an
    // answer queued a question is answered yes and a message OK.
    void Responde(std::initializer_list<int> respostas) { for (int r : respostas) dialogs->answers.push_back(r); }
    // Drives the next modal window the program shows: it is shown, handed to `faz`, and what
    // it was closed with is what the program gets. A modal window with no driver queued fails
    // the test and is cancelled.
    void AoAbrir(std::function<void(QDialog&)> faz) { janelas_.push_back(std::move(faz)); }
    template <class T>
    void AoAbrir(std::function<void(T&)> faz)
    {
        janelas_.push_back([faz](QDialog& d) {
            T* t = qobject_cast<T*>(&d);
            ASSERT_TRUE(t) << "janela " << d.metaObject()->className() << " \"" << d.windowTitle().toStdString() << "\" onde se esperava "
                           << T::staticMetaObject.className();
            faz(*t);
        });
    }
    int JanelasPendentes() const { return int(janelas_.size()); }
    // Waits (processing events, a few seconds at most) until `pronto` holds.
    static bool Espera(const std::function<bool()>& pronto);
    // The messages and questions shown since the last call (and forgets them).
    QStringList Avisos();

    // ---- the database, read as another station reads it (`banco`: the connection file's
    // section, KORVA the main database, DBNFE the stored fiscal XML)
    QVariant Valor(const QString& sql, const QVariantList& valores = {}, const QString& banco = QStringLiteral("KORVA"));
    std::vector<QVariantList> Linhas(const QString& sql, const QVariantList& valores = {}, const QString& banco = QStringLiteral("KORVA"));
    // Text of a PDF's text layer (pdftotext -layout, blanks runs made one).
    static QString TextoDoPdf(const QString& arquivo);
    // The day's end: the company database keeps its books (tests/support/InvariantesDaBase.h),
    // read on a connection of its own; what breaks a rule fails the day named `dia`.
    void FechaOsLivros(const QString& dia);

    // ---- the days of the week, in the order the walk runs them
    void Segunda(Semana& s);
    void Terca(Semana& s);
    void Quarta(Semana& s);
    void Quinta(Semana& s);
    // Thursday's fiscal side: the company's NFC-e settings and the local receipt settings
    // before the quote; the closed quote turned into a sale receipt, closed and its NFC-e
    // issued in homologation after it.
    void PreparaEmissao(Semana& s);
    void VendeOrcamento(Semana& s, QWidget* orcamento, int idOrcamento, int idProduto);
    void Sexta(Semana& s);
    // A new receipt on the receipt form: the client typed by its code, the salesperson and the
    // payment form chosen, `quantidade` party kits read by their bar code and recorded.
    void LancaVenda(TfNFCupom* cupom, const Semana& s, const QString& vendedor, const QString& forma, const QString& quantidade);
    // Friday evening: a sale paid in cash with change, and the cash, sales and income prints
    // of the day with their figures.
    void FimDaSemana(Semana& s);
    void Reinicio(Semana& s);
    // The Monday after: the first outgoing note, its item, its closing and its NF-e preview.
    void NotaDeSaida(Semana& s);

    Semana s;
    ScopedScriptedDialogs dialogs;

private:
    QSqlDatabase conexao(const QString& banco);
    QTemporaryDir pasta_;
    QTemporaryDir registro_;
    std::unique_ptr<TModulosDoPrograma> modulos_;
    std::unique_ptr<TfPrincipal> principal_;
    std::deque<std::function<void(QDialog&)>> janelas_;
    int avisosLidos_ = 0;
    QStringList conexoes_;
};
