#include "shell/uSobreSistema.h"
#include "shell/util/uFuncoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The three pictures of the box: drawn here, in the colours of the program.
QPixmap sobreSistemaFigura(const QString& letters, const QColor& colour)
{
    QPixmap pm(120, 120);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 8, 104, 104), 18, 18);
    p.setPen(Qt::white);
    p.setFont(TfSobreSistema::FonteFiguras());
    p.drawText(pm.rect(), Qt::AlignCenter, letters);
    return pm;
}
} // namespace

QFont TfSobreSistema::FonteFiguras()
{
    // Liberation Sans comes with the fonts the installation scripts add (fonts-liberation2);
    // where it is missing, the system's own sans-serif face stands in.
    QFont f(QStringLiteral("Liberation Sans"), 30, QFont::Bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QStringList TfSobreSistema::LetrasFiguras()
{
    // The program, its money side and the parties it serves (a note of music).
    return {QStringLiteral("K"), QStringLiteral("$"), QString(QChar(0x266A))};
}

TfSobreSistema::TfSobreSistema(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSobreSistema"));
    setWindowTitle(QStringLiteral("Informações do Sistema"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(976, 492);
    setStyleSheet(QStringLiteral("TfSobreSistema { background: white; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* root = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    const QColor colours[] = {QColor(0x2b, 0x4f, 0x81), QColor(0x3a, 0x9a, 0x5b), QColor(0xd9, 0x53, 0x4f)};
    const QStringList letters = LetrasFiguras();
    for (int i = 0; i < letters.size(); ++i) {
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("imgFigura%1").arg(i + 1));
        img->setPixmap(sobreSistemaFigura(letters[i], colours[i % 3]));
        img->setAlignment(Qt::AlignCenter);
        pictures->addWidget(img);
    }
    root->addLayout(pictures);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setAlignment(Qt::AlignCenter);
    QFont mf(FonteFiguras().family(), 18);
    Memo1->setFont(mf);
    Memo1->setTextColor(QColor(0, 0, 128));
    Memo1->setPlainText(QStringLiteral(
        "Korva é um sistema de gestão comercial para pequenas empresas: cadastros, vendas, estoque, "
        "contas a receber e a pagar, documentos fiscais, boletos, relatórios e, nesta edição, a agenda, "
        "os pedidos e os contratos de buffet infantil."));
    QTextCursor c = Memo1->textCursor();
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignCenter);
    c.mergeBlockFormat(bf);
    root->addWidget(Memo1, 1);

    auto* bottom = new QHBoxLayout;
    lbVersao = new QLabel(QStringLiteral("Versão do Software : "), this);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbID = new QLabel(QStringLiteral("ID:"), this);
    lbID->setObjectName(QStringLiteral("lbID"));
    btSair = new QPushButton(QStringLiteral("&Sair"), this);
    btSair->setObjectName(QStringLiteral("btSair"));
    btSair->setToolTip(QStringLiteral("Sair da Consulta"));
    bottom->addWidget(lbVersao);
    bottom->addSpacing(24);
    bottom->addWidget(lbID);
    bottom->addStretch(1);
    bottom->addWidget(btSair);
    root->addLayout(bottom);
    connect(btSair, &QPushButton::clicked, this, &TfSobreSistema::btSairClick);
    FormCreate();
}

void TfSobreSistema::FormCreate()
{
    lbVersao->setText(QStringLiteral("Versão do Software : ") + PegarVersaoExe());
    // The system drive's letter and the serial of its volume ("C|1A2B3C4D"); on this
    // platform the system folder has no drive letter, so the root volume stands for "C".
    QString pasta = PegarPastaSistema();
    QString unidade = pasta.size() > 1 && pasta[1] == ':' ? pasta.left(1) : QStringLiteral("C");
    lbID->setText(unidade + '|' + PegarSerialVolume(unidade));
}

void TfSobreSistema::btSairClick() { close(); }
