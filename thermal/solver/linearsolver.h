// The linear solve of a time step: a symmetric positive definite system whose nonzero pattern
// is fixed by the mesh, whose values change from step to step (time step, temperature-dependent
// properties, surface coefficients), solved for one right-hand side per Picard iteration.
//
// The caller assembles into the pattern's slots (each element entry located once per mesh) and
// hands the values over with each right-hand side; the solver orders and analyses the pattern
// once and decides itself when to factorise: the band elimination whenever the values differ
// from the factored ones, the sparse solver only when its older factor no longer makes a good
// preconditioner for the new matrix (see linearsolver.cpp).
#pragma once

#include "thermal/solver/workteam.h"

#include <memory>
#include <vector>

/// The lower triangle of a symmetric n x n pattern in compressed columns: column c holds the
/// rows start[c] .. start[c + 1] - 1 of rows, ascending, each >= c (the diagonal first).
struct SSymmetricPattern
{
    int              n = 0;
    std::vector<int> start;  ///< n + 1 entries
    std::vector<int> rows;

    /// The pattern of nodes coupled by one group of aGroups (e.g. the nodes of an element),
    /// every node coupled to itself. Node numbers 0 .. aN - 1.
    static SSymmetricPattern FromGroups(int aN, const std::vector<std::vector<int>>& aGroups);
    /// The slot of entry (aRow, aColumn) or (aColumn, aRow); -1 when it is not in the pattern.
    int Find(int aRow, int aColumn) const;
    int Size() const { return static_cast<int>(rows.size()); }

    friend bool operator==(const SSymmetricPattern&, const SSymmetricPattern&) = default;
};

enum class ELinearSolver
{
    Sparse,  ///< the program's solver: sparse LDL^T with a fill-reducing ordering
    Band,    ///< the band elimination, kept as the reference the sparse one is checked against
};

class ILinearSolver
{
public:
    virtual ~ILinearSolver() = default;
    /// Once per mesh: takes the pattern (copied) and computes the ordering the factor needs.
    /// Throws std::bad_alloc when its storage cannot be allocated.
    virtual void Analyse(const SSymmetricPattern& aPattern) = 0;
    /// Solves A x = aRhs for the matrix A whose slot values are aValues (one per slot of the
    /// pattern). aX holds a start guess on entry (a solver that refines an older factor starts
    /// from it) and the solution on return. False when A is not positive definite.
    virtual bool Solve(const std::vector<double>& aValues, const std::vector<double>& aRhs, std::vector<double>& aX) = 0;
    /// Numeric factorisations made so far.
    virtual int GetFactorisations() const = 0;
    /// The threads the solver may run large solves on: not owned, kept until the next call;
    /// null (the start) runs them on the calling thread.
    virtual void SetTeam(CWorkTeam* aTeam) { (void)aTeam; }
};

std::unique_ptr<ILinearSolver> MakeLinearSolver(ELinearSolver aKind = ELinearSolver::Sparse);

/// The node numbering new[old] the sparse solver factorises in without moving its matrix: a
/// fill-reducing ordering (approximate minimum degree, its elimination tree postordered) of the
/// aN nodes coupled by aGroups, numbered from the last node eliminated to the first. (The lower
/// triangle by columns in this numbering is the upper triangle by columns in elimination order,
/// which the factorisation reads as it is.) The sparse solver is right in any numbering, but
/// orders its factor only by this one.
std::vector<int> ComputeFillReducingNumbering(int aN, const std::vector<std::vector<int>>& aGroups);

/// A solver kept between the sections of one calculation, with what it was analysed for: the
/// ordering and analysis are made once per mesh, not once per section.
struct SLinearSolverCache
{
    /// The calculation's threads (made by Team), shared by the step's loops and the kept solver;
    /// declared first, so that it outlives the solver that may point to it.
    std::unique_ptr<CWorkTeam>     team;
    ELinearSolver                  kind = ELinearSolver::Sparse;
    SSymmetricPattern              pattern;
    std::unique_ptr<ILinearSolver> solver;

    /// The team, made on first use with as many threads as the machine has, at most aLimit.
    CWorkTeam& Team(int aLimit);
    /// Frees the solver, then the team it may point to.
    void Release();

    /// The kept solver when it is of kind aKind for aPattern (taken out of the cache), else a new
    /// one analysed for aPattern.
    std::unique_ptr<ILinearSolver> Take(ELinearSolver aKind, const SSymmetricPattern& aPattern);
    void                           Keep(ELinearSolver aKind, const SSymmetricPattern& aPattern,
                                        std::unique_ptr<ILinearSolver> aSolver);
};
