/*
 * Ties the life of an external process to this window: the constructor builds the label, showing
 * starts sPrograma and the destructor kills by that same field, so changing it in between would
 * leave the started process running.
 */
#include "shell/uVelarim.h"
#include "platform/Process.h"

#include <QLabel>
#include <QVBoxLayout>

TfVelarim::TfVelarim(QWidget* owner) : TJanelaEspera(owner, QStringLiteral("..."))
{
    setObjectName(QStringLiteral("fVelarim"));
    Label1 = new QLabel(QStringLiteral("AGUARDE...."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(19);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    resize(220, 70);
    // Comes last because FormCreate repaints Label1, which must exist by then.
    FormCreate();
}

TfVelarim::~TfVelarim()
{
    killtask(sPrograma);
}

void TfVelarim::FormCreate()
{
    EsperarProcessando(10);
    Label1->repaint();
}

void TfVelarim::FormShow() { ChamarScreen(); }

void TfVelarim::ChamarScreen() { StartProgram(sPrograma); }

int TfVelarim::killtask(const QString& ExeFileName) { return KillTask(ExeFileName); }

QString TfVelarim::TextoInformado() const { return Label1->text(); }
