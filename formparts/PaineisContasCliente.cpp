/*
 * Builds the centred, wrapping label that Cria puts on a tab when it cannot create the panel; the
 * tab owns it.
 */
#include "formparts/PaineisContasCliente.h"

#include <QLabel>

namespace PaineisContasCliente {

QWidget* AvisoIndisponivel(QWidget* aba, const QString& caption)
{
    auto* aviso = new QLabel(FormFactory::MensagemIndisponivel(caption), aba);
    aviso->setObjectName(QStringLiteral("lblModuloIndisponivel"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    return aviso;
}

}  // namespace PaineisContasCliente
