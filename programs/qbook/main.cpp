/*
 * Entry point: hands the arguments to runQbook and returns its exit code.
 */
#include "programs/qbook/QbookApplication.h"

int main(int argc, char **argv)
{
    return qb::runQbook(argc, argv);
}
