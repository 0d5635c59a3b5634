#pragma once
// The program's pictures, drawn rather than shipped: the splash picture and
// the product picture of the About box.
#include <QPixmap>

// 514 x 303 pixels.
QPixmap SplashPicture();
// 255 x 65 pixels.
QPixmap ProductPicture();
