// The transient temperature solver of one cooling section: chooses the time steps (a fixed
// number of equal steps, or adaptive steps that aim at a given temperature change per step),
// solves each with CTempFemStep, reports every accepted step and polls for cancellation.
//
// Contract of a call (section i of a calculation):
//  - in: the record's settings, the problem's model, material set, boundary block, and its
//    initial temperatures and rates (the previous section's last step, or the start values);
//  - for section i <= 0 (the run's first) the start state is reported first (step index -1,
//    time = start time);
//  - a later section (i > 0) whose boundary goes on from the one the previous section ended on
//    (STempFemData::lastSection, BoundaryGoesOn) carries the rates and the adaptive step
//    control on as that section left them, so that a run split into sections of one medium
//    goes on as the unsplit run (step for step where its fixed steps are as long); a section on a new boundary starts from zero rates, as the first one
//    does, since the old boundary's rates would cool its first step as the old medium did, and
//    its first adaptive step is no longer than a section's first trial, so that the control
//    builds up again from the new boundary;
//  - every section leaves its boundary, its media's temperatures and its step control in
//    STempFemData::lastSection;
//  - every accepted step is reported through the step callback with the end time of the step,
//    then becomes the start of the next: on return the problem's initial arrays hold the last
//    step's solution, so the next section can follow (its temperatures are the reported ones
//    except on the surface of quadratic triangles, which the report shows smoothed);
//  - a step whose Picard iteration has not met its limit of change when its count runs out is
//    solved again at half its length in adaptive mode (down to a hundred-thousandth of the
//    section); a fixed step, or an adaptive one that short, is reported and its end time listed
//    in STempFemData::unconvergedSteps, for the caller to tell;
//  - a step whose result takes the body past its media, or a tank or flow past its range, is
//    solved again by backward Euler (CTempFemStep::Solve), its end time listed in
//    STempFemData::mendedSteps;
//  - a step that takes a medium or the part below absolute zero (only a medium that loses more
//    heat than it has, by a negative added power, can) stops the section unreported with
//    kTempFemBelowAbsoluteZero, its time and medium in STempFemData::belowAbsoluteZero;
//  - the cancel callback is polled after every reported step.
// The solver shows nothing: it returns a result code and, for a failure, the message id that
// the caller shows. Its work storage belongs to the solver object; several objects may solve
// at once in different threads.
#pragma once

#include "thermal/solver/tempfemdata.h"
#include "thermal/solver/tempfemstep.h"

struct STempFemResult
{
    int code = kTempFemDone;          ///< kTempFemDone .. kTempFemBelowAbsoluteZero
    int messageId = kTempFemMsgNone;  ///< for kTempFemFailed
};

/// The temperature change that an adaptive step aims at, for a cooling rate aRate (K/s) and the
/// base value aAllowed: aAllowed/1.5 up to 10 K/s, aAllowed at 100 K/s, 1.5 aAllowed from 1000 K/s,
/// linear in between.
double AllowedTemperatureChange(double aAllowed, double aRate);

/// Whether a section on aNext goes on from the one that ended as aEnded says: the same surface
/// edges and tables, and every medium the same in all that the calculation reads of it, its
/// temperature going on where the section left it (a ramp from its end temperature, a mass of
/// medium from its temperature then, a flow with the same inflow). An edge's multiplier counts
/// only where its medium takes up the heat (kinds 7 and 8): elsewhere it scales the reported
/// heat alone. False when no section ended.
bool BoundaryGoesOn(const STempFemSectionEnd& aEnded, const SBoundaryBlock& aNext);

class CTempFem2DSolver
{
public:
    /// Solves section aSection of aData.
    /// kTempFemNoTimeStep when the settings give no step: a duration that is negative or not
    /// finite, a start time that is not finite, no step count in fixed mode, in adaptive mode an allowed change that is not
    /// positive or a growth ratio below 1 (nothing is reported then), or an adaptive section
    /// that would need more than a million steps. A section whose field does not change (no
    /// heat exchange) is finished by one step over the rest of the section.
    /// Throws std::bad_alloc when its storage cannot be allocated.
    STempFemResult Solve(STempFemData& aData, int aSection);

private:
    /// Publishes the last solve, calls the step callback, makes the step the next start.
    void report(STempFemData& aData, double aTime, int aSection, int aStep);

    /// How a section starts: the run's first (or one with no section before it on the record),
    /// one that goes on from the previous section, or one on a new boundary.
    enum class EStart
    {
        Afresh,
        GoesOn,
        NewBoundary
    };

    STempFemResult solveFixed(STempFemData& aData, int aSection);
    STempFemResult solveAdaptive(STempFemData& aData, int aSection, EStart aStart);

    CTempFemStep m_step;
    double       m_rate = 0.0;        ///< K/s, the adaptive control's rate after the last step
    double       m_previousDt = 0.0;  ///< s, the last step's length
};

/// Solves section aSection of *aData with a solver object of its own: kTempFemDone,
/// kTempFemNoTimeStep (also for a null record), kTempFemCancelled, kTempFemBelowAbsoluteZero
/// or kTempFemFailed, whose
/// message id goes to *aMessageId when given (0 otherwise). Storage that cannot be allocated
/// fails with kTempFemMsgNodeValues.
int TempFem2DSolve(STempFemData* aData, int aSection, int* aMessageId = nullptr);
