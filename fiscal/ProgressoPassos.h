// The rows of steps both processing windows show on their process page: validation,
// signing, sending, the authority's answer and the end. Each row is a caption with its
// pictures for running, done and failed (the last row has no running picture); all start
// hidden. The windows reach the controls by these names.
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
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
};
