/*
 * Shows a one-line text beside an animation, which FormShow starts and the destructor stops; the
 * label is empty until a text is put in it.
 */
#include "shell/uVelarim_Processos.h"

#include <QHBoxLayout>
#include <QLabel>

TfVelarim_Processos* fVelarim_Processos = nullptr;

TfVelarim_Processos::TfVelarim_Processos(QWidget* owner) : TJanelaEspera(owner, QStringLiteral("Processando..."))
{
    setObjectName(QStringLiteral("fVelarim_Processos"));
    // Goes with the unwrapped label below: a step longer than the line can be read by widening the
    // window.
    setSizeGripEnabled(true);
    Animacao = new TAnimacaoEspera(this);
    lblInformacao = new QLabel(this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    lblInformacao->setFont(f);
    QPalette pal = lblInformacao->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 128, 128));  // teal
    lblInformacao->setPalette(pal);
    lblInformacao->setWordWrap(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Animacao, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lblInformacao, 1);
    resize(420, 90);
}

TfVelarim_Processos::~TfVelarim_Processos()
{
    // Must happen before the base destructors run, since they delete the child Animacao.
    Animacao->Stop();
    if (fVelarim_Processos == this) fVelarim_Processos = nullptr;
}

QString TfVelarim_Processos::TextoInformado() const { return lblInformacao->text(); }

void TfVelarim_Processos::FormShow()
{
    Animacao->Start();
    EsperarProcessando(200);
}
