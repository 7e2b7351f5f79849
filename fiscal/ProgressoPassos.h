// The rows of steps both processing windows show on their process page: validation,
// signing, sending, the authority's answer and the end. Each row is a caption with its
// pictures for running, done and failed (the last row has no running picture); all start
// hidden. The windows reach the controls by these names.
#pragma once

#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

struct TPassosProgresso {
    QLabel *lbl_validar = nullptr, *lbl_assinar = nullptr, *lbl_transmitir = nullptr, *lbl_RespostaSEFAZ = nullptr, *lbl_ok = nullptr;
    QLabel *img_validando = nullptr, *img_validado = nullptr, *img_validando_nao = nullptr;
    QLabel *img_assinando = nullptr, *img_assinado = nullptr, *img_assinar_nao = nullptr;
    QLabel *img_transmitindo = nullptr, *img_transmitido = nullptr, *img_transmitir_nao = nullptr;
    QLabel *img_Resposta = nullptr, *img_resposta_ok = nullptr, *img_resposta_nao = nullptr;
    QLabel *img_ok = nullptr, *img_ok_nao = nullptr;

protected:
    // Builds the rows, children of pai, into grade (pictures in column 0, captions in the
    // stretching column 1); textoResposta is the first caption of the answer row.
    void montarPassos(QWidget* pai, QGridLayout* grade, const QString& textoResposta);
    // A caption named nome, child of pai.
    static QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& texto = QString(), bool visivel = true);
};

// The other controls both processing windows have (each window builds them on its own
// pages), and the displays the two share.
struct TTelaProgresso : TPassosProgresso {
    QLabel *ImageNFe = nullptr, *ImageNFe_Danfe = nullptr, *ImageNFCe = nullptr, *imageNFCe_Danfe = nullptr;
    QLabel* lbl_ChaveAcesso = nullptr;
    QLineEdit* EditChave = nullptr;
    QWidget* pDadosCancelamento = nullptr;
    QLineEdit* EditJustificativa = nullptr;
    QWidget* PanelStatusWS = nullptr;
    QLabel *lbl_Ambiente = nullptr, *lbl_Status_Servico = nullptr, *lblStatus = nullptr;
    QLabel* JvGIFAnimatorProgresso = nullptr;
    QPushButton *bbFechar = nullptr, *bbDANFE = nullptr, *bbEnviarEmail = nullptr, *bbCancelarNFe = nullptr;
    QPlainTextEdit* MemoRetornoWSObs = nullptr;
    QLabel *lbl_Ambiente2 = nullptr, *lbl_Status_Servico2 = nullptr, *lblStatus2 = nullptr;

protected:
    // A button of the window's row (Enter does not press it).
    static QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& texto);
    // The key row, children of pai, into linhas: the caption and the field.
    void montarChave(QWidget* pai, QBoxLayout* linhas, bool visivel);
    // Whether the internet answers (false without a probe).
    static bool internetDisponivel();
    // The message of a process that found no internet, and the signing and answer rows
    // failed for it.
    void mostrarSemInternet(const QString& mensagem);
    // The key in its row, shown; the status text cleared.
    void mostrarChave(const QString& chave);
    // The buttons of a made document (DANFE and mail on, cancellation off), or of a
    // cancellation (the reverse).
    void habilitarBotoes(bool documento);
    // The key of a document to cancel, read-only, with the cancellation's buttons.
    void mostrarChaveCancelamento(const QString& chave);
    // The reprint display of the key's document: its caption on the first row, the DANFE
    // and mail buttons shown and on.
    void mostrarReimpressao(const QString& chave);
    // The end of a process that made its document: the text on the last row, the key, the
    // DANFE and mail buttons.
    void exibirSucesso(const QString& texto = QStringLiteral("NF-e gerada com sucesso!!!"));
};
