// Orientations from rotation channels.
#include "script/nisorient.h"

// The axis must have length 1, or the result also scales. For a quarter turn about z, s = 1, c = 0
// and k = 1, so the first column is (0, 1, 0): x turns to y.
void nisAxisAngleMatrix(Matrix3* out, const Vector3* axis, float angle)
{
    const float s = mathSin(angle), c = mathCos(angle), k = 1 - c;
    const float x = axis->x, y = axis->y, z = axis->z;
    *out = {c + x * x * k, x * y * k + z * s, x * z * k - y * s,
            x * y * k - z * s, c + y * y * k, y * z * k + x * s,
            x * z * k + y * s, y * z * k - x * s, c + z * z * k};
}

// Each turn is multiplied on the left, so its axis is given in world terms. The third and second
// columns are therefore read only after the turn before them.
static void eulerFrom(Matrix3* m, const Vector3& firstAxis, float rx, float ry, float rz)
{
    Matrix3 r, product;
    nisAxisAngleMatrix(&r, &firstAxis, -rx);
    mat3Multiply(&product, &r, m);
    *m = product;
    const Vector3 third = {m->m13, m->m23, m->m33};
    nisAxisAngleMatrix(&r, &third, ry);
    mat3Multiply(&product, &r, m);
    *m = product;
    const Vector3 second = {m->m12, m->m22, m->m32};
    nisAxisAngleMatrix(&r, &second, -rz);
    mat3Multiply(&product, &r, m);
    *m = product;
}

void nisEulerToMatrix(Matrix3* out, float rx, float ry, float rz)
{
    *out = {0, 0, 1, -1, 0, 0, 0, -1, 0};
    eulerFrom(out, {0, 0, 1}, rx, ry, rz);
}

void nisEulerToMatrixIdentity(Matrix3* out, float rx, float ry, float rz)
{
    *out = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    eulerFrom(out, {1, 0, 0}, rx, ry, rz);
}
